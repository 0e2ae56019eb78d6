/*
 * Runs the dialog that pairs each retrievable item of a folder with the existing object it will
 * update. Opening fetches the server's retrieve data and, like ShowReply, hands the reply to
 * OnInitDialog. OnInitDialog parses it into a fresh CRetrieveCorrelation and moves that into the
 * items model. The tree shows that model, and the list shows the choices model for the item that
 * is current in the tree. Picking a row in the list goes through the items model's Choose, which
 * may refuse. OK copies the correlation's two texts into correlation_.
 */
#include "dialogs/exchange/pre_ret_correl.h"

#include "dialogs/common/dialog_handler.h"
#include "dialogs/common/dialog_units.h"
#include "dialogs/exchange/exchange_icons.h"
#include "dialogs/exchange/retrieve_data.h"
#include "dialogs/exchange/retrieve_items_model.h"
#include "dialogs/exchange/target_choices_model.h"
#include "foundation/com_exception.h"
#include "platform/com_error.h"
#include "platform/ui_host.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTreeView>

CPreRetCorrel::CPreRetCorrel(ExchangeContext context, std::int32_t folderOid, QWidget* parent)
    : QDialog(parent), context_(std::move(context)), folderOid_(folderOid) {
    BuildControls();
    // The fetch is called inside the dialog handler, so a failed request reaches it the same way a
    // failed parse does and leaves OK disabled.
    OnInitDialog([this] {
        std::string reply;
        platform::ThrowIfFailed(
            context_.Services().GetRetrieveData(context_.workspace, folderOid_, reply));
        return reply;
    });
    FitToLayoutAndTitle(*this);
}

void CPreRetCorrel::BuildControls() {
    setWindowTitle("Choose Objects for Retrieve to Update");
    itemsModel_ = new CRetrieveItemsModel(exchange_icons::CorrelationIcons(), this);
    // Built after the items model because it keeps a reference to that model and listens to its
    // resets and changes.
    choicesModel_ = new CTargetChoicesModel(*itemsModel_, this);
    items_ = new QTreeView(this);
    items_->setModel(itemsModel_);
    items_->setRootIsDecorated(false);
    items_->setUniformRowHeights(true);
    items_->setIconSize(QSize(16, 16));
    items_->header()->setSectionResizeMode(QHeaderView::Stretch);
    items_->setMinimumSize(DialogUnitsToPixels(*this, 200, 140));
    targets_ = new QListView(this);
    targets_->setModel(choicesModel_);
    targets_->setUniformItemSizes(true);
    targets_->setMinimumSize(DialogUnitsToPixels(*this, 170, 140));
    auto* itemsLabel = new QLabel("&Retrievable Items", this);
    auto* targetsLabel = new QLabel("Object To Be &Updated", this);
    itemsLabel->setBuddy(items_);
    targetsLabel->setBuddy(targets_);
    ok_ = new QPushButton("OK", this);
    cancel_ = new QPushButton("&Cancel", this);
    ok_->setDefault(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok_, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel_, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPreRetCorrel::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPreRetCorrel::reject);
    // Connected after setModel, because a view's selection model exists only once a model is set;
    // setting another model would replace it and drop these connections.
    connect(items_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CPreRetCorrel::OnItemChanged);
    connect(targets_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CPreRetCorrel::OnTargetChanged);
    auto* layout = new QGridLayout(this);
    layout->addWidget(itemsLabel, 0, 0);
    layout->addWidget(targetsLabel, 0, 1);
    layout->addWidget(items_, 1, 0);
    layout->addWidget(targets_, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    // The items take three fifths of the width and the targets two fifths.
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
}

const std::vector<DamagedRelease>& CPreRetCorrel::DamagedReleases() const {
    return itemsModel_->Correlation().Damaged();
}

void CPreRetCorrel::ShowReply(const std::string& reply) {
    // The lambda returns the captured reference, which stays valid because OnInitDialog calls it
    // before returning.
    OnInitDialog([&] { return reply; });
}

void CPreRetCorrel::OnInitDialog(const std::function<std::string()>& reply) {
    // The correlation is a local, so the model is reset once with whatever the parse left in it,
    // whole or in part.
    CRetrieveCorrelation correlation;
    HRESULT hr = RunDialogHandler("CPreRetCorrel::OnInitDialog", [&](VXComException&) {
        platform::WaitCursor wait;
        ParseUnretrievedDataXML(reply(), correlation);
    });
    // What was read before a failure is shown, but only a whole reply may be retrieved: the
    // items missing from a part would not be correlated as the user saw them.
    itemsModel_->Reset(std::move(correlation));
    // A failed fetch or parse disables OK. A whole reply with no items still enables it, and
    // accepting then yields two empty texts.
    ok_->setEnabled(Succeeded(hr));
    // Making row 0 current raises currentRowChanged, so OnItemChanged fills the target list; the
    // reset above has already emptied that list through the choices model's modelReset connection.
    if (itemsModel_->rowCount() > 0) {
        items_->setCurrentIndex(itemsModel_->index(0, 0));
    }
}

void CPreRetCorrel::ParseUnretrievedDataXML(const std::string& reply,
                                            CRetrieveCorrelation& correlation) {
    RunTracedStep("CPreRetCorrel::ParseUnretrievedDataXML", [&](VXComException& scope) {
        CClassIconChooser icons(exchange_icons::CorrelationBases(), context_.isDerived);
        retrieve_data::Parse(reply, icons, correlation, scope);
    });
}

void CPreRetCorrel::OnItemChanged(const QModelIndex& current) {
    // An invalid current index, as after a reset, becomes -1 and empties the target list.
    const int item = current.isValid() ? current.row() : -1;
    choicesModel_->SetItem(item);
    if (item >= 0) {
        // Choice numbers are the list's rows (row 0 is creating), so this marks the recorded
        // choice; the OnTargetChanged this raises finds it already recorded and changes nothing.
        targets_->setCurrentIndex(choicesModel_->index(itemsModel_->Correlation().Choice(item)));
    }
}

void CPreRetCorrel::OnTargetChanged(const QModelIndex& current) {
    const int item = choicesModel_->Item();
    // A refused choice (its object is updated by another item, or the row is out of range) puts
    // the list back on the recorded choice. That comes back here with a choice Choose accepts at
    // once, so it does not loop.
    if (item >= 0 && current.isValid() && !itemsModel_->Choose(item, current.row())) {
        targets_->setCurrentIndex(choicesModel_->index(itemsModel_->Correlation().Choice(item)));
    }
}

void CPreRetCorrel::accept() {
    // accept is public and can be called without the button, so the state of OK is checked here as
    // well; correlation_ is filled only on this path.
    if (ok_->isEnabled()) {
        correlation_ = itemsModel_->Correlation().Texts();
        QDialog::accept();
    }
}
