#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QTreeWidget;
class QPushButton;

// Lets the user tick, among the diagrams that show a pipe (the diagram reply of
// `LocatePipe`: one element per diagram below the document element), the drawings to
// open. Only diagrams whose `Status` reads as the 32-bit integer 1 are listed; on OK
// each ticked row's `ServerReference` goes to the opener, in list order.
class CSelectDrawingDlg : public QDialog {
    Q_OBJECT

public:
    using DrawingOpener = std::function<void(const std::string& serverReference)>;

    enum Column { DrawingName = 0, DocumentSet = 1, Oid = 2, Case = 3 };

    // A reply that is not XML lists nothing.
    CSelectDrawingDlg(const std::string& diagramReply, DrawingOpener openDrawing,
                      QWidget* parent = nullptr);

    QTreeWidget* DrawingList() const { return list_; }

    void accept() override;

private:
    struct Drawing {
        std::string name;
        std::string documentSetName;
        std::string serverReference;
        std::string caseName;
    };

    static std::vector<Drawing> ListedDrawings(const std::string& diagramReply);
    void FillList();

    std::vector<Drawing> drawings_; // row n shows drawings_[n]
    DrawingOpener openDrawing_;
    QTreeWidget* list_ = nullptr;
};
