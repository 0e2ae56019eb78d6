#pragma once

#include <QTimer>
#include <QWidget>

// A small turning wheel that tells the user a request is running; hidden while idle.
class CBusyIndicator : public QWidget {
    Q_OBJECT

public:
    explicit CBusyIndicator(QWidget* parent = nullptr);

    void Start();
    void Stop();
    bool IsRunning() const { return timer_.isActive(); }

    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kSpokes = 8;
    QTimer timer_;
    int step_ = 0;
};
