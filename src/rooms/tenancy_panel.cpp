/*
 * Shows one room and its tenancy in the generated form, reads the typed fields back as
 * TenancyTexts, and turns button clicks into signals without acting on them itself.
 * EmptyChuZuTextBoxs, EnableChuZuTextBoxs and DisableChuZuTextBoxs set what the user may edit;
 * setTenancyCommands turns the tenancy buttons and the Enter and Escape shortcuts on and off
 * together. Date fields do not take typed edits: an event filter opens a date picker on them
 * instead, and a newly picked start date resets the five paid-to dates. The fee buttons for
 * editing and deleting follow the list's selection and enabled state.
 */
#include "rooms/tenancy_panel.h"

#include "calendar/date_field.h"
#include "core/cycles.h"
#include "core/helpers.h"
#include "core/peizhi.h"
#include "rooms/fee_list.h"
#include "widgets/colors.h"
#include "widgets/dialog_keys.h"

#include "ui_tenancy_panel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QShortcut>

#include <iterator>

namespace zuke {

TenancyPanel::TenancyPanel(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TenancyPanel>())
{
    ui->setupUi(this);
    // showTenancy sets the stored text directly rather than choosing one of these two items, so
    // other stored forms of address still show.
    ui->cboSex->addItems({QStringLiteral("先生"), QStringLiteral("女士")});
    // selectUnit later matches stored units against these items by text, so a stored unit missing
    // from cycleUnits() shows as no selection.
    for (QComboBox* units : {ui->cboZjUnit, ui->cboShuiUnit, ui->cboDianUnit, ui->cboMeiUnit, ui->cboOtherUnit})
        units->addItems(cycleUnits());
    setupFeeListColumns(ui->ListView2);
    // Narrow enough that all nine columns fit beside the room list.
    const int feeWidths[] = {85, 45, 85, 85, 55, 65, 60, 60};
    // feeWidths has eight entries, so only the first eight columns get a width here; the ninth
    // keeps what setupFeeListColumns or the header gives it.
    for (int c = 0; c < int(std::size(feeWidths)); ++c)
        ui->ListView2->setColumnWidth(c, feeWidths[c]);
    // The panel starts blank and read-only until a command calls EnableChuZuTextBoxs.
    EmptyChuZuTextBoxs();
    DisableChuZuTextBoxs();

    // Start, end and the five paid-to dates; the filter sends their clicks and picker keys to the
    // date picker.
    for (QLineEdit* field : dateFields())
        field->installEventFilter(this);

    connect(ui->cmdChuZu, &QPushButton::clicked, this, &TenancyPanel::rentOutClicked);
    connect(ui->cmdGaiZu, &QPushButton::clicked, this, &TenancyPanel::changeClicked);
    connect(ui->cmdJieZu, &QPushButton::clicked, this, &TenancyPanel::endClicked);
    connect(ui->cmdYes, &QPushButton::clicked, this, &TenancyPanel::confirmClicked);
    connect(ui->cmdNo, &QPushButton::clicked, this, &TenancyPanel::cancelClicked);
    connect(ui->cmdAdd, &QPushButton::clicked, this, &TenancyPanel::collectFeeClicked);
    connect(ui->cmdEdit, &QPushButton::clicked, this, &TenancyPanel::modifyFeeClicked);
    connect(ui->cmdDel, &QPushButton::clicked, this, &TenancyPanel::deleteFeeClicked);
    // A change of selection re-evaluates whether edit and delete apply.
    connect(ui->ListView2, &QTreeWidget::itemSelectionChanged, this, &TenancyPanel::updateFeeRowCommands);

    // Enter confirms and Escape cancels an open edit, wherever the focus is in the window; a button that has
    // the focus is pressed by Enter itself, so Enter on 取消 cancels.
    for (QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Escape)}) {
        // Parented to the panel so that setTenancyCommands finds it through findChildren.
        auto* shortcut = new QShortcut(key, this);
        const bool escape = key == QKeySequence(Qt::Key_Escape);
        shortcut->setObjectName(escape ? QStringLiteral("escapeShortcut") : QStringLiteral("enterShortcut"));
        // Stays off until setTenancyCommands enables confirmation, so Enter and Escape do nothing
        // while no edit is open.
        shortcut->setEnabled(false);
        QPushButton* target = escape ? ui->cmdNo : ui->cmdYes;
        // For Enter, a focused push button is pressed instead of cmdYes; Escape always goes to
        // cmdNo. The target button is the connection's context, so the connection ends with it.
        connect(shortcut, &QShortcut::activated, target, [target, escape] {
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            QPushButton* pressed = !escape && focused ? focused : target;
            // A disabled button is not clicked, whether it is the focused one or the target.
            if (pressed->isEnabled())
                pressed->click();
        });
    }
    setUpEnterKeys(this);
}

TenancyPanel::~TenancyPanel() = default;

QList<QLineEdit*> TenancyPanel::paidToFields() const
{
    // Order is rent, water, electricity, gas, other; showPaidTo writes its five dates by index in
    // this same order.
    return {ui->txtZjTo, ui->txtShuiTo, ui->txtDianTo, ui->txtMeiTo, ui->txtOtherTo};
}

QList<QLineEdit*> TenancyPanel::dateFields() const
{
    return QList<QLineEdit*>{ui->txtStart, ui->txtEnd} + paidToFields();
}

QList<QWidget*> TenancyPanel::alwaysEditableFields() const
{
    // Fields editable whatever the settings say; the water, electricity, gas and other groups are
    // added only when collected.
    return {ui->txtName,  ui->cboSex,   ui->txtTel,     ui->txtGdTel, ui->txtSfz,
            ui->txtMail,  ui->txtQQ,    ui->txtCompany, ui->txtStart, ui->txtEnd,
            ui->txtYajin, ui->txtZujin, ui->cboZjUnit,  ui->txtZjTo,  ui->txtBeizhu};
}

void TenancyPanel::EmptyChuZuTextBoxs()
{
    // Covers every line edit in the panel, room number, area and description included; the combo's
    // own editor is skipped here and emptied through the combo below.
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        if (field->parent() != ui->cboSex)
            field->clear();
    }
    // Index -1 deselects both items, and clearEditText also empties any typed form of address.
    ui->cboSex->setCurrentIndex(-1);
    ui->cboSex->clearEditText();
    // Index -1 leaves no unit selected.
    for (QComboBox* units : {ui->cboZjUnit, ui->cboShuiUnit, ui->cboDianUnit, ui->cboMeiUnit, ui->cboOtherUnit})
        units->setCurrentIndex(-1);
    ui->lblQfStatus->clear();
}

void TenancyPanel::EnableChuZuTextBoxs(const PeiZhi& settings)
{
    // Only groups whose setting is exactly 1 are enabled; the others are not touched, so they stay
    // as DisableChuZuTextBoxs or an earlier call left them.
    QList<QWidget*> fields = alwaysEditableFields();
    const struct
    {
        bool collected;
        QList<QWidget*> group;
    } groups[] = {
        {settings.intHaveShui == 1, {ui->txtShui, ui->cboShuiUnit, ui->txtShuiTo}},
        {settings.intHaveDian == 1, {ui->txtDianFeng, ui->cboDianUnit, ui->txtDianTo}},
        {settings.intHaveMei == 1, {ui->txtMei, ui->cboMeiUnit, ui->txtMeiTo}},
        {settings.intHaveOther == 1, {ui->txtOther, ui->cboOtherUnit, ui->txtOtherTo}},
    };
    for (const auto& g : groups) {
        if (g.collected)
            fields += g.group;
    }
    for (QWidget* w : fields) {
        w->setEnabled(true);
        setFieldBackground(w, true);
    }
}

void TenancyPanel::DisableChuZuTextBoxs()
{
    // Every group is disabled here regardless of the settings.
    QList<QWidget*> fields = alwaysEditableFields();
    fields += {ui->txtShui, ui->cboShuiUnit, ui->txtShuiTo, ui->txtDianFeng, ui->cboDianUnit,  ui->txtDianTo,
               ui->txtMei,  ui->cboMeiUnit,  ui->txtMeiTo,  ui->txtOther,    ui->cboOtherUnit, ui->txtOtherTo};
    for (QWidget* w : fields) {
        w->setEnabled(false);
        setFieldBackground(w, false);
    }
}

void TenancyPanel::showRoom(const FangJianRow& room)
{
    ui->txtNo->setText(room.fjNo.trimmed());
    ui->txtArea->setText(room.fjArea.trimmed());
    ui->txtAbout->setText(room.fjAbout.trimmed());
}

namespace {

void selectUnit(QComboBox* box, const QString& unit)
{
    // findText gives -1 for text that is not an item, so an unknown unit clears the selection
    // instead of keeping an old one.
    box->setCurrentIndex(box->findText(unit.trimmed()));
}

} // namespace

void TenancyPanel::showTenancy(const ChuZuRow& r)
{
    ui->txtName->setText(r.czName.trimmed());
    // The form of address is shown as stored, untrimmed, unlike the other texts.
    ui->cboSex->setEditText(r.czSex);
    ui->txtTel->setText(r.czTel.trimmed());
    ui->txtGdTel->setText(r.czGdTel.trimmed());
    ui->txtSfz->setText(r.czSfz.trimmed());
    ui->txtMail->setText(r.czMail.trimmed());
    ui->txtQQ->setText(r.czQQ.trimmed());
    ui->txtCompany->setText(r.czCompany.trimmed());
    ui->txtStart->setText(strDateText(r.czStart));
    ui->txtEnd->setText(strDateText(r.czEnd));
    ui->txtYajin->setText(QString::number(r.czYajin));
    ui->txtZujin->setText(QString::number(r.czZujin));
    selectUnit(ui->cboZjUnit, r.czZjUnit);
    selectUnit(ui->cboShuiUnit, r.czShuiUnit);
    selectUnit(ui->cboDianUnit, r.czDianUnit);
    selectUnit(ui->cboMeiUnit, r.czMeiUnit);
    selectUnit(ui->cboOtherUnit, r.czOtherUnit);
    ui->txtZjTo->setText(strDateText(r.czZjTo));
    ui->txtShuiTo->setText(strDateText(r.czShuiTo));
    ui->txtDianTo->setText(strDateText(r.czDianTo));
    ui->txtMeiTo->setText(strDateText(r.czMeiTo));
    ui->txtOtherTo->setText(strDateText(r.czOtherTo));
    ui->txtShui->setText(floatText(r.czShui));
    ui->txtDianFeng->setText(floatText(r.czDianFeng));
    ui->txtMei->setText(floatText(r.czMei));
    ui->txtOther->setText(floatText(r.czOther));
    ui->txtBeizhu->setText(r.czBeizhu.trimmed());
}

void TenancyPanel::showFees(const QVector<FeeRecord>& fees)
{
    // Refreshing the list can drop the selection, so edit and delete are re-evaluated.
    fillFeeList(ui->ListView2, fees);
    updateFeeRowCommands();
}

void TenancyPanel::clearFees()
{
    ui->ListView2->clear();
    updateFeeRowCommands();
}

void TenancyPanel::proposeRentOut(const PeiZhi& settings, const QDate& today, float water, float electricity, float gas)
{
    // The other reading starts at zero, while water, electricity and gas continue from the
    // arguments.
    for (QLineEdit* amount : {ui->txtYajin, ui->txtZujin, ui->txtOther})
        amount->setText(QStringLiteral("0"));
    selectUnit(ui->cboZjUnit, settings.strZjUnit.trimmed());
    selectUnit(ui->cboShuiUnit, settings.strShuiUnit.trimmed());
    selectUnit(ui->cboDianUnit, settings.strDianUnit.trimmed());
    selectUnit(ui->cboMeiUnit, settings.strMeiUnit.trimmed());
    selectUnit(ui->cboOtherUnit, settings.strOtherUnit.trimmed());
    ui->txtStart->setText(strDateText(today));
    // The end date starts before the start, so it has to be chosen before the rent-out can be confirmed.
    ui->txtEnd->setText(strDateText(today.addDays(-1)));
    // Each charge is paid up to the day before the start, meaning nothing is paid yet.
    for (QLineEdit* paidTo : paidToFields())
        paidTo->setText(strDateText(today.addDays(-1)));
    // A new tenant's meters start where the previous tenant's billing ended.
    ui->txtShui->setText(floatText(water));
    ui->txtDianFeng->setText(floatText(electricity));
    ui->txtMei->setText(floatText(gas));
}

void TenancyPanel::onDateFieldPicked(QLineEdit* field)
{
    // Only a picked start date has a follow-up; the end and paid-to dates change nothing else.
    if (field != ui->txtStart)
        return;
    // Nothing is paid yet from a new start: every charge is paid up to the day before it.
    const QString before = strDateText(dateFromText(ui->txtStart->text()).addDays(-1));
    for (QLineEdit* paidTo : paidToFields())
        paidTo->setText(before);
}

TenancyTexts TenancyPanel::cleanedTexts()
{
    // This includes the combo's editor, so the form of address is cleaned too; a field is
    // rewritten only when cleaning actually changes its text.
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        const QString clean = removeLineBreaksBlankTabs(field->text());
        if (clean != field->text())
            field->setText(clean);
    }
    // Read after cleaning, so the texts returned are the cleaned ones now shown.
    return shownTexts();
}

TenancyTexts TenancyPanel::shownTexts() const
{
    TenancyTexts t;
    t.name = ui->txtName->text();
    // currentText is the text in the combo's editor, so a typed form of address is read as well.
    t.sex = ui->cboSex->currentText();
    t.tel = ui->txtTel->text();
    t.gdTel = ui->txtGdTel->text();
    t.sfz = ui->txtSfz->text();
    t.mail = ui->txtMail->text();
    t.qq = ui->txtQQ->text();
    t.company = ui->txtCompany->text();
    t.start = ui->txtStart->text();
    t.end = ui->txtEnd->text();
    t.yajin = ui->txtYajin->text();
    t.zujin = ui->txtZujin->text();
    t.zjUnit = ui->cboZjUnit->currentText();
    t.zjTo = ui->txtZjTo->text();
    t.shui = ui->txtShui->text();
    t.shuiUnit = ui->cboShuiUnit->currentText();
    t.shuiTo = ui->txtShuiTo->text();
    t.dianFeng = ui->txtDianFeng->text();
    t.dianUnit = ui->cboDianUnit->currentText();
    t.dianTo = ui->txtDianTo->text();
    t.mei = ui->txtMei->text();
    t.meiUnit = ui->cboMeiUnit->currentText();
    t.meiTo = ui->txtMeiTo->text();
    t.other = ui->txtOther->text();
    t.otherUnit = ui->cboOtherUnit->currentText();
    t.otherTo = ui->txtOtherTo->text();
    t.beizhu = ui->txtBeizhu->text();
    return t;
}

void TenancyPanel::showPaidTo(const std::array<QString, 5>& paidTo, const std::array<QString, 4>& readings)
{
    // Index i of paidTo goes to the i-th paid-to field; readings go to water, electricity, gas and
    // other in that order.
    const QList<QLineEdit*> paid = paidToFields();
    for (int i = 0; i < 5; ++i)
        paid[i]->setText(paidTo[i]);
    QLineEdit* const meters[4] = {ui->txtShui, ui->txtDianFeng, ui->txtMei, ui->txtOther};
    for (int i = 0; i < 4; ++i)
        meters[i]->setText(readings[i]);
}

ArrearsInput TenancyPanel::arrearsInput() const
{
    // Brace initialisation is positional, so this order has to match ArrearsInput's members:
    // start, then each unit followed by its paid-to date.
    return {
        dateFromText(ui->txtStart->text()),  ui->cboZjUnit->currentText(),        dateFromText(ui->txtZjTo->text()),
        ui->cboShuiUnit->currentText(),      dateFromText(ui->txtShuiTo->text()), ui->cboDianUnit->currentText(),
        dateFromText(ui->txtDianTo->text()), ui->cboMeiUnit->currentText(),       dateFromText(ui->txtMeiTo->text()),
        ui->cboOtherUnit->currentText(),     dateFromText(ui->txtOtherTo->text())};
}

void TenancyPanel::setQfStatus(const QString& text)
{
    ui->lblQfStatus->setText(text);
}

QString TenancyPanel::qfStatus() const
{
    return ui->lblQfStatus->text();
}

void TenancyPanel::setCaption(const QString& caption)
{
    ui->frameZl->setTitle(caption);
}

QString TenancyPanel::roomNo() const
{
    return ui->txtNo->text();
}

QString TenancyPanel::tenantName() const
{
    return ui->txtName->text();
}

QString TenancyPanel::formOfAddress() const
{
    return ui->cboSex->currentText();
}

void TenancyPanel::setTenancyCommands(bool rentOut, bool changeAndEnd, bool confirm)
{
    ui->cmdChuZu->setEnabled(rentOut);
    ui->cmdGaiZu->setEnabled(changeAndEnd);
    ui->cmdJieZu->setEnabled(changeAndEnd);
    ui->cmdYes->setEnabled(confirm);
    ui->cmdNo->setEnabled(confirm);
    // The Enter and Escape shortcuts follow cmdYes and cmdNo, so they act only while an edit can
    // be confirmed or cancelled.
    for (QShortcut* shortcut : findChildren<QShortcut*>())
        shortcut->setEnabled(confirm);
}

bool TenancyPanel::confirmEnabled() const
{
    return ui->cmdYes->isEnabled();
}

void TenancyPanel::setFeeCommandsEnabled(bool enabled)
{
    // A disabled list also turns edit and delete off through updateFeeRowCommands.
    ui->ListView2->setEnabled(enabled);
    ui->cmdAdd->setEnabled(enabled);
    updateFeeRowCommands();
}

void TenancyPanel::updateFeeRowCommands()
{
    // Both are needed: a selection left in a disabled list does not count.
    const bool rowCommands = ui->ListView2->isEnabled() && !ui->ListView2->selectedItems().isEmpty();
    ui->cmdEdit->setEnabled(rowCommands);
    ui->cmdDel->setEnabled(rowCommands);
}

void TenancyPanel::focusField(TenancyField field)
{
    // Line-edit fields are handled by the shared code after the switch; Sex focuses the combo
    // directly, and End and None change nothing.
    QLineEdit* target = nullptr;
    switch (field) {
    case TenancyField::Name:
        target = ui->txtName;
        break;
    case TenancyField::Tel:
        target = ui->txtTel;
        break;
    case TenancyField::Yajin:
        target = ui->txtYajin;
        break;
    case TenancyField::Zujin:
        target = ui->txtZujin;
        break;
    case TenancyField::Shui:
        target = ui->txtShui;
        break;
    case TenancyField::DianFeng:
        target = ui->txtDianFeng;
        break;
    case TenancyField::Mei:
        target = ui->txtMei;
        break;
    case TenancyField::Other:
        target = ui->txtOther;
        break;
    case TenancyField::Sex:
        ui->cboSex->setFocus();
        return;
    case TenancyField::End:
    case TenancyField::None:
        return;
    }
    // Every field but the name is selected, so typing replaces the whole value; the name just gets
    // the cursor.
    if (field != TenancyField::Name)
        target->selectAll();
    target->setFocus();
}

void TenancyPanel::focusName()
{
    ui->txtName->setFocus();
}

QTreeWidget* TenancyPanel::feeList() const
{
    return ui->ListView2;
}

QTreeWidgetItem* TenancyPanel::selectedFeeRow() const
{
    const QList<QTreeWidgetItem*> selected = ui->ListView2->selectedItems();
    // Null when nothing is selected; otherwise the first selected row.
    return selected.isEmpty() ? nullptr : selected.first();
}

QPushButton* TenancyPanel::button(const char* objectName) const
{
    // Searches all descendants by object name and gives null when no push button has that name.
    return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

bool TenancyPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left button press counts as a click; other buttons fall through to default handling.
    const bool click =
        event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (click || isPickerKey(event)) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        // Disabled fields and other watched objects fall through to default handling.
        if (field && field->isEnabled()) {
            // The paid-to dates sit at the panel's right edge: their picker opens to the left.
            const PickerSide side = paidToFields().contains(field) ? PickerSide::Left : PickerSide::Right;
            // onDateFieldPicked runs only when pickDate returns true.
            if (pickDate(field, DateFieldForm::IsoDate, -1, side))
                onDateFieldPicked(field);
            // The event is consumed even when the picker is dismissed, so a date field never takes
            // a typed edit.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zuke
