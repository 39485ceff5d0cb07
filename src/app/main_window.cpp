#include "app/main_window.h"

#include "core/database.h"
#include "core/peizhi.h"
#include "core/startup.h"
#include "fees/fee_commands.h"
#include "rooms/room_list_panel.h"
#include "rooms/tenancy_panel.h"
#include "widgets/dialog_keys.h"
#include "widgets/prompt.h"

#include "ui_main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>

namespace zuke {

frmMain::frmMain(Database& db, QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::frmMain>()), db_(db)
{
    ui->setupUi(this);
    // The window has a fixed size: a resize grip would promise what it cannot do.
    statusBar()->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        // Panel 1 carries the messages; the three SMS panels stay narrow.
        statusBar()->addWidget(panels_[i], i == 0 ? 1 : 0);
        if (i > 0)
            panels_[i]->setMinimumWidth(i == 2 ? 220 : 60);
    }

    roomList_ = new RoomListPanel(ui->roomListHost);
    auto* leftLayout = new QHBoxLayout(ui->roomListHost);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(roomList_);
    setUpRoomPanels();

    auto makeTimer = [this](const char* name, int interval) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        return t;
    };
    tmrQianFeeDx = makeTimer("tmrQianFeeDx", 60000);
    tmrSjDxStack = makeTimer("tmrSjDxStack", 20);
    TimerDx = makeTimer("TimerDx", 600);
    TimerMainApp = makeTimer("TimerMainApp", 200);
    TimerMainComm = makeTimer("TimerMainComm", 20);
    TimerExit = makeTimer("TimerExit", 1000);

    connect(ui->cmdExit, &QPushButton::clicked, this, &frmMain::exitProcedure);
    connect(ui->mnuExit, &QAction::triggered, this, &frmMain::exitProcedure);
    connect(ui->mnuContent, &QAction::triggered, this, &frmMain::openHelp);
    connect(ui->cmdRoom, &QPushButton::clicked, this, &frmMain::openRoomRegister);
    connect(ui->mnuRoom, &QAction::triggered, this, &frmMain::openRoomRegister);
    connect(ui->cmdCzHist, &QPushButton::clicked, this, &frmMain::openTenancyHistory);
    connect(ui->cmdTongJi, &QPushButton::clicked, this, &frmMain::openFeeStatistics);
    connect(ui->cmdPeiZhi, &QPushButton::clicked, this, &frmMain::openSettings);
    connect(ui->mnuPeiZhi, &QAction::triggered, this, &frmMain::openSettings);
    connect(ui->cmdDxHist, &QPushButton::clicked, this, &frmMain::openSmsHistory);
    connect(ui->mnuDataOut, &QAction::triggered, this, &frmMain::openExport);
    connect(ui->mnuDataIn, &QAction::triggered, this, &frmMain::openImport);

    // A focused button is pressed by Enter, as everywhere on the desktop.
    setUpEnterKeys(this);
    loadWindow();
    // The fee list and its buttons belong to the tenancy panel; the fee commands attach to them once built.
    connectFeeCommands(*this);
}

frmMain::~frmMain()
{
    // Unloading the main window closes the shared connection.
    db_.close();
}

void frmMain::loadWindow()
{
    setWindowTitle(QStringLiteral("金橘子房屋出租管理v1.0"));
    // A fixed-size frame with a minimise box and no maximise box, centred on the screen.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QSize fixed = sizeHint().expandedTo(size());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Never taller or wider than the screen less the title bar and borders (a 1366x768 laptop with its
        // task bar leaves about 1366x720): the lists give up rows first.
        const QSize frame(16, 40);
        fixed = fixed.boundedTo(screen->availableGeometry().size() - frame).expandedTo(minimumSizeHint());
        setFixedSize(fixed);
        move(screen->availableGeometry().center() - rect().center());
    } else {
        setFixedSize(fixed);
    }
    // The room list is filled without a search and its first room is shown.
    GetandDispChuZu(-1, QString());
    RefreshFjNum();
    // The reminder scan runs from start-up.
    tmrQianFeeDx->start();
}

void frmMain::setStatus(const QString& text, int panel)
{
    if (panel >= 0 && panel < 4)
        panels_[panel]->setText(text);
}

QString frmMain::statusText(int panel) const
{
    return panel >= 0 && panel < 4 ? panels_[panel]->text() : QString();
}

void frmMain::DisableMainCmds()
{
    roomList_->setCommandsEnabled(false);
    for (QWidget* w : {ui->cmdExit, ui->cmdRoom, ui->cmdCzHist, ui->cmdPeiZhi, ui->cmdTongJi, ui->cmdDxHist})
        w->setEnabled(false);
    for (QAction* a : {ui->mnuExit, ui->mnuDataIn, ui->mnuDataOut, ui->mnuRoom, ui->mnuPeiZhi})
        a->setEnabled(false);
}

void frmMain::EnableMainCmds()
{
    roomList_->setCommandsEnabled(true);
    for (QWidget* w : {ui->cmdExit, ui->cmdRoom, ui->cmdCzHist, ui->cmdPeiZhi, ui->cmdTongJi, ui->cmdDxHist})
        w->setEnabled(true);
    for (QAction* a : {ui->mnuExit, ui->mnuDataIn, ui->mnuDataOut, ui->mnuRoom, ui->mnuPeiZhi})
        a->setEnabled(true);
}

bool frmMain::tenancyEditInProgress() const
{
    return tenancy_ && tenancy_->confirmEnabled();
}

bool frmMain::openHelp()
{
    const QString folder = databaseFolder(strMdbFile.isEmpty() ? db_.path() : strMdbFile);
    const QString doc = folder + QStringLiteral("帮助1.doc");
    QString failure;
    if (!QFileInfo::exists(doc))
        failure = QStringLiteral("文件不存在");
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(doc)))
        failure = QStringLiteral("没有可以打开此文件的程序");
    if (failure.isEmpty())
        return true;
    setStatus(doc + QStringLiteral("不存在，错误代码：") + failure);
    return false;
}

bool frmMain::readyToExit()
{
    // A registered phone or modem first brings its link to rest; that branch comes with the SMS engine.
    return true;
}

void frmMain::exitProcedure()
{
    if (!readyToExit())
        return;
    unloading_ = true;
    close();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // The program's own unload and the end of the desktop session are never refused.
    if (unloading_ || qApp->isSavingSession()) {
        event->accept();
        return;
    }
    // The close box runs the exit procedure; it does nothing while a tenancy is being edited.
    if (tenancyEditInProgress() || !readyToExit()) {
        event->ignore();
        return;
    }
    unloading_ = true;
    event->accept();
}

} // namespace zuke
