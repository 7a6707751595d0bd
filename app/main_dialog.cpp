/*
 * Runs the full-screen main window. It has a list of service rows from serviceRows, three skinned
 * controls (exit, menu, About) and a painted skin background that shows the microphone state. It
 * registers with the speech engine on start, checks each second whether the engine window has
 * changed, and routes engine messages to the voice target CLXApp holds. Button keys, list
 * activation, voice results and menu choices all become posted command ids for onCommand to
 * dispatch. Language and skin choices write the settings at once and reload strings or skin.
 */
#include "app/main_dialog.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include "app/coming_soon_page.h"
#include "app/confirm_dialog.h"
#include "app/html_dialog.h"
#include "app/lx_app.h"
#include "app/settings/app_settings.h"
#include "app/skin/main_window_paint.h"
#include "app/skin/skin.h"
#include "app/skin/skin_files.h"
#include "app/skin/skin_layout.h"
#include "app/skin/skinned_control.h"
#include "app/ui_text.h"
#include "enginelink/client_api.h"
#include "enginelink/hypo_protocol.h"
#include "platform/device_root.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "platform/ui/device_screen.h"
#include "platform/ui/popup_menu.h"

namespace lexaro::app {

using namespace lexaro::enginelink;
using namespace lexaro::platform;
using namespace lexaro::platform::ui;

namespace {

// Delay before a spoken command is posted.
constexpr int kVoiceCommandDelayMs = 300;
// How often the main window looks whether its engine is still there.
constexpr uint32_t kEngineWatchTimer = 0x4C58;
constexpr uint32_t kEngineWatchMs = 1000;

}  // namespace

const std::vector<ServiceRow>& serviceRows() {
    // Each row's value selects its icon and identifies the row in the list; its command is what
    // activating the row posts.
    static const std::vector<ServiceRow> rows{
        {243, 248, 0, 322},   {244, 249, 1, 1077}, {290, 291, 6, 331},  {104, 250, 5, 330},  {245, 251, 2, 324},
        {2123, 2122, 7, 327}, {246, 252, 3, 325},  {247, 253, 4, 326},  {2207, 2208, 8, 328},
    };
    return rows;
}

uint16_t commandOfRowValue(int value) {
    // Returns 0 for a value that has no row, and activateSelectedRow then posts command 0.
    for (const auto& row : serviceRows())
        if (row.value == value) return row.command;
    return 0;
}

const std::vector<VoiceCommand>& mainVoiceCommands() {
    // Each phrase is registered with its command id, which the voice callback posts back. Ids that
    // match a service row open that service in onCommand.
    static const std::vector<VoiceCommand> commands{
        {u"Exit Translator", 318}, {u"About", 32775},          {u"Lexaro", 322},          {u"Travel Guide", 1077},
        {u"Flights service", 330}, {u"Currency calc", 324},    {u"Items converter", 327}, {u"Weather online", 325},
        {u"World clock", 326},     {u"Google maps", 328},
    };
    return commands;
}

CLXMainDlg::CLXMainDlg(QWidget* parent) : LxPage(uiText(243), parent) {
    setFullScreen(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    list_ = new QTreeWidget(this);
    list_->setColumnCount(2);
    list_->setHeaderLabels({QStringLiteral("Items"), QStringLiteral("Comments")});
    list_->setRootIsDecorated(false);
    list_->setHeaderHidden(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setIconSize(QSize(24, 24));
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setWordWrap(true);
    addControl(kList, list_);

    Skin& skin = appSkin();
    // Each skinned control posts its command id on click, so taps go through onCommand just as
    // keys and voice do.
    exit_ = new SkinnedControl(skin, this);
    exit_->setUp(kPartCloseButton, kPartCloseButtonPressed);
    exit_->setCommandId(kExitButton);
    menu_ = new SkinnedControl(skin, this);
    menu_->setUp(kPartMainLabelPlate, kPartMainLabelPlatePressed);
    menu_->setCommandId(kMenu);
    about_ = new SkinnedControl(skin, this);
    about_->setUp(kPartMainLabelPlate, kPartMainLabelPlatePressed);
    about_->setCommandId(kAbout);
    for (SkinnedControl* b : {exit_, menu_, about_})
        connect(b, &SkinnedControl::clicked, this, [this](int id) { postCommand(static_cast<uint16_t>(id)); });
    setLabelTexts();
}

CLXMainDlg::~CLXMainDlg() {
    UnregisterApplication(static_cast<int>(CLXApp::instance().engineId()));
}

VoiceCallback CLXMainDlg::voiceCallback() {
    return [this](Page*, uint32_t code) -> uint32_t {
        if (code == kFillAreaCode) {
            for (const auto& command : mainVoiceCommands()) AddPhrase(command.phrase, command.command);
            SetMode(HYPO_MODE_RANKED);
            return 1;
        }
        if (code == HYPO_NONE) return 0;
        // A spoken service opens like a tap on its row, after a short pause.
        QTimer::singleShot(kVoiceCommandDelayMs, this, [this, code] { postCommand(static_cast<uint16_t>(code)); });
        return 0;
    };
}

void CLXMainDlg::setLabelTexts() {
    menu_->setText(uiStrings().text(106));
    about_->setText(uiStrings().text(112));
}

void CLXMainDlg::onInitDialog() {
    LxPage::onInitDialog();
    registerWithEngine();
    setTimer(hwnd(), kEngineWatchTimer, kEngineWatchMs);
    fillList();
    // Posted rather than run directly, so the first row is selected when the queued command is
    // handled after initialization.
    postCommand(kSelectFirstRow);
}

void CLXMainDlg::registerWithEngine() {
    CLXApp& app = CLXApp::instance();
    app.setEngineId(static_cast<uint32_t>(AddRegisterApplication(hwnd())));
    // Recording the engine window lets watchEngine notice a restarted or vanished engine.
    engineSeen_ = findWindow(kEngineWindowTitle);
    // Only the low byte of the push-to-talk key is sent.
    NotifyHotkeyChange(settings::appSettings().buttons.recognitionKey() & 0xFF);
}

void CLXMainDlg::onTimer(uint32_t id) {
    if (id == kEngineWatchTimer) watchEngine();
    else LxPage::onTimer(id);
}

// An engine that ends (closed by the user, or crashed) takes the
// registration with it; a new engine knows nothing of this program. Each
// engine window is tried once, so a failing registration does not repeat
// its message every second.
void CLXMainDlg::watchEngine() {
    const Hwnd engine = findWindow(kEngineWindowTitle);
    if (engine == engineSeen_) return;
    CLXApp& app = CLXApp::instance();
    app.setEngineId(kNotRegistered);
    // Replaying an off report sets micOn to false and lets the front page or this window redraw
    // the microphone.
    if (app.micOn()) onMessage(VXM_MICSTATE, 0, 0);  // it cannot report the end any more
    engineSeen_ = engine;
    // With no engine window, the dialog stays unregistered until a window appears.
    if (!engine) return;
    registerWithEngine();
    // As in paintEvent, this claims the engine's reports for this program.
    SetPrgOwner(static_cast<int>(app.engineId()));
}

void CLXMainDlg::fillList() {
    list_->clear();
    for (const auto& row : serviceRows()) {
        auto* item = new QTreeWidgetItem(QStringList{uiText(row.title), uiText(row.comment)});
        item->setData(0, Qt::UserRole, row.value);
        // For example, a row with value 5 shows the skin part kPartIconPhrasebook + 5.
        item->setIcon(0, QIcon(appSkin().partPixmap(kPartIconPhrasebook + row.value)));
        item->setForeground(1, QColor(0x60, 0x66, 0x70));
        item->setToolTip(0, uiText(row.comment));
        list_->addTopLevelItem(item);
    }
    layoutControls();
}

void CLXMainDlg::layoutControls() {
    ScreenForm form = currentScreenForm();
    SkinLayout layout = skinLayoutFor(form);
    MainWindowGeometry g = mainWindowGeometry(layout);
    // Double-size screens show the list at the skin's scale too.
    int scale = skinLayoutScale(layout);
    QFont font = list_->font();
    font.setPixelSize(13 * scale);
    list_->setFont(font);
    list_->setIconSize(QSize(24 * scale, 24 * scale));
    QFont labelFont = menu_->font();
    labelFont.setPixelSize(12 * scale);
    labelFont.setBold(true);
    menu_->setFont(labelFont);
    about_->setFont(labelFont);
    list_->setGeometry(g.list.x, g.list.y, g.list.width, g.list.height);
    // The first column has the list's width; rows that do not fit make room for the scroll bar.
    int first = g.list.width;
    list_->setColumnWidth(0, first);
    // Laying out the items first gives the scroll bar its range. A maximum above 0 means the rows
    // overflow, so the column narrows by the scroll bar's width.
    list_->doItemsLayout();
    if (list_->verticalScrollBar()->maximum() > 0) list_->setColumnWidth(0, first - list_->verticalScrollBar()->sizeHint().width());
    exit_->refreshFromSkin();
    menu_->refreshFromSkin();
    about_->refreshFromSkin();
    exit_->placeAt(g.exitButton.x, g.exitButton.y);
    menu_->placeAt(g.menuLabel.x, g.menuLabel.y);
    about_->placeAt(g.aboutLabel.x, g.aboutLabel.y);
    // An invalid colour leaves the list's palette unchanged.
    QColor background = appSkin().partCentreColor(kPartPhraseListBackground);
    if (background.isValid()) {
        QPalette palette = list_->palette();
        palette.setColor(QPalette::Base, background);
        list_->setPalette(palette);
    }
}

void CLXMainDlg::onSize(int, int) { layoutControls(); }

void CLXMainDlg::paintEvent(QPaintEvent*) {
    // The engine reports to whoever painted last.
    SetPrgOwner(static_cast<int>(CLXApp::instance().engineId()));
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    ScreenForm form = currentScreenForm();
    // The paint list depends on micOn, which is how a microphone state change shows after
    // update().
    for (const PartPlacement& p : mainWindowPaintList(form, CLXApp::instance().micOn()))
        appSkin().drawPart(painter, p.part, p.x, p.y);
}

int32_t CLXMainDlg::onMessage(uint32_t message, uint32_t wParam, uint32_t lParam) {
    CLXApp& app = CLXApp::instance();
    VoiceTarget& target = app.voiceTarget();
    switch (message) {
        case VXM_FILLAREA:
            // Forwards to the current voice target, which may be a page opened above this one; its
            // return value answers the engine.
            return target.callback ? static_cast<int32_t>(target.callback(target.page, kFillAreaCode)) : 0;
        case VXM_RESULT:
            // Without an installed callback, the main dialog's own callback handles the result.
            if (target.callback) target.callback(target.page, wParam);
            else voiceCallback()(this, wParam);
            return 0;
        case VXM_MICSTATE:
            app.setMicOn(wParam != 0);
            // The flag is kept in CLXApp. A page in front gets the message so it can redraw
            // itself; otherwise this window repaints.
            if (target.page && target.page != this) {
                sendMessage(target.page->hwnd(), VXM_MICSTATE, wParam, lParam);
            } else {
                update();
            }
            return 0;
        default: return LxPage::onMessage(message, wParam, lParam);
    }
}

void CLXMainDlg::onKeyDown(uint8_t key) { handleButtonKey(key, true); }

// Registered hotkeys arrive here and are handled like key presses.
void CLXMainDlg::onHotKey(int, uint8_t key) { handleButtonKey(key, true); }

void CLXMainDlg::handleButtonKey(int32_t key, bool keyDown) {
    const auto& buttons = settings::appSettings().buttons;
    int32_t recognition = buttons.recognitionKey();
    // F1 and F2 are fixed to About and the menu, unless one of them is the push-to-talk key; that
    // key is then left to the engine.
    if (key == vk::kF1 && key != recognition) {
        postCommand(kAbout);
        return;
    }
    if (key == vk::kF2 && key != recognition) {
        postCommand(kMenu);
        return;
    }
    if (key == vk::kReturn) {
        activateSelectedRow();
        return;
    }
    // The engine itself handles the push-to-talk key.
    if (key == recognition && keyDown) return;
    switch (buttons.actionOfKey(key)) {
        case settings::kShowSetupWindow: postCommand(kSetup); break;
        case settings::kExitProgram: postCommand(kExitButton); break;
        case settings::kScrollDown:
        case settings::kScrollUp: {
            // With no current row, row is -1: scrolling down selects row 0 and scrolling up gives
            // -2, which is ignored. For example, at row 8 of 9, scrolling down gives 9, which
            // fails the range check, so the selection stays put.
            int row = list_->indexOfTopLevelItem(list_->currentItem());
            int next = row + (buttons.actionOfKey(key) == settings::kScrollDown ? 1 : -1);
            if (next >= 0 && next < list_->topLevelItemCount()) list_->setCurrentItem(list_->topLevelItem(next));
            break;
        }
        case settings::kSayTranslation: activateSelectedRow(); break;
        default: break;
    }
}

void CLXMainDlg::activateSelectedRow() {
    QTreeWidgetItem* item = list_->currentItem();
    if (item) postCommand(commandOfRowValue(item->data(0, Qt::UserRole).toInt()));
}

bool CLXMainDlg::onCommand(uint16_t id, uint16_t code) {
    switch (id) {
        case kList:
            if (code == kNotifyActivate) activateSelectedRow();
            return true;
        case kIdOk:
            // OK acts on whichever skinned control has focus. For the menu label, focus moves to
            // the list first, so it is there after the menu closes.
            if (exit_->hasFocus()) postCommand(kExitButton);
            else if (about_->hasFocus()) postCommand(kAbout);
            else if (menu_->hasFocus()) {
                list_->setFocus();
                postCommand(kMenu);
            } else {
                activateSelectedRow();
            }
            return true;
        case kSelectFirstRow:
            if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
            list_->setFocus();
            return true;
        case kMenu: showMenu(); return true;
        case kExitButton: confirmExit(); return true;
        // Ends the dialog with result 1, like a confirmed exit, but without asking.
        case kCloseProgram: endDialog(1); return true;
        case kAbout: showAbout(); return true;
        case kSkin1:
        case kSkin2: chooseSkin(id == kSkin1 ? 1 : 2); return true;
        case 32771:
        case 32778:
        case 32788:
        case 32797:
        case 32803:
        case 335: return true;  // pages' commands that mean nothing here
        default: break;
    }
    // Interface language commands form a range from English through the last listed language;
    // chooseInterfaceLanguage maps them to files.
    if (id >= kCommandInterfaceLanguageEnglish && id <= kCommandLastInterfaceLanguage) {
        chooseInterfaceLanguage(id);
        return true;
    }
    // Any other id equal to a service row's command opens that service; voice commands arrive here
    // the same way.
    for (const auto& row : serviceRows()) {
        if (row.command == id) {
            openService(id);
            return true;
        }
    }
    return LxPage::onCommand(id, code);
}

void CLXMainDlg::openService(uint16_t command) {
    for (const auto& row : serviceRows()) {
        if (row.command != command) continue;
        CComingSoonPage page(uiText(row.title), uiText(row.comment), kPartIconPhrasebook + row.value);
        openPage(page, page.voiceCallback());
        // Focus goes back to the list when the service page closes.
        list_->setFocus();
        return;
    }
}

void CLXMainDlg::showMenu() {
    // The list is read again on each opening and kept, because chooseInterfaceLanguage maps the
    // chosen command back through languages_.
    languages_ = listInterfaceLanguages(programDir());
    PopupMenu languageMenu;
    bool builtIn = settings::appSettings().UILangFile.empty();
    languageMenu.add(kCommandInterfaceLanguageEnglish, QStringLiteral("English"), true, builtIn);
    for (size_t n = 0; n < languages_.size(); ++n) {
        bool current = interfaceLanguageFileName(languages_[n]) == settings::appSettings().UILangFile;
        // Language n gets command kCommandFirstInterfaceLanguage + n, and is checked when its file
        // name matches the stored UILangFile.
        languageMenu.add(static_cast<uint16_t>(kCommandFirstInterfaceLanguage + n),
                         QString::fromStdU16String(languages_[n].name), true, current);
    }
    ScreenForm form = currentScreenForm();
    int currentSkin = skinNumberOf(settings::appSettings().LX_Skin);
    PopupMenu skinMenu;
    skinMenu.add(kSkin1, QStringLiteral("1"), true, currentSkin == 1);
    // Skin 2 is offered only when its file exists for the current screen form.
    if (skinFileExists(2, form)) skinMenu.add(kSkin2, QStringLiteral("2"), true, currentSkin == 2);
    PopupMenu menu;
    menu.add(kAbout, uiText(112))
        .addSubmenu(uiText(217), languageMenu)
        .addSubmenu(uiText(140), skinMenu)
        .add(kExitButton, uiText(225));
    QPoint below = menu_->mapToGlobal(QPoint(0, 0));
    // The menu opens from the menu label's top-left corner, 4 pixels higher.
    below.ry() -= 4;
    // Hotkeys are released while the menu is open; a returned 0 means nothing was chosen.
    unregisterButtonHotkeys();
    uint16_t chosen = menu.track(below);
    registerButtonHotkeys();
    if (chosen) postCommand(chosen);
}

void CLXMainDlg::confirmExit() {
    CConfirmDialog question(uiText(129), uiText(126), uiText(127), uiText(128));
    // Only OK ends the main dialog; answering No or closing the question keeps it open.
    if (openPage(question) == kIdOk) endDialog(1);
}

void CLXMainDlg::showAbout() {
    QString text = uiText(221);
    // The program folder with its separator, as pictures are named right after it.
    text.replace(QStringLiteral(":PATH:"), QString::fromStdString(programDir().string()) + "/");
    CHtmlDlg about(uiText(112), text, programFolderUrl());
    openPage(about);
}

void CLXMainDlg::chooseInterfaceLanguage(int command) {
    auto& settings = settings::appSettings();
    if (command == kCommandInterfaceLanguageEnglish) {
        settings.UILangFile.clear();
    } else {
        const InterfaceLanguage* language = interfaceLanguageForCommand(languages_, command);
        // A command without a listed language changes nothing.
        if (!language) return;
        settings.UILangFile = interfaceLanguageFileName(*language);
    }
    // Written before reloading, since loadInterfaceLanguage reads UILangFile from the settings.
    settings.writeAll();
    CLXApp::instance().loadInterfaceLanguage();
    setLabelTexts();
    fillList();
    setTitle(uiText(243));
}

void CLXMainDlg::chooseSkin(int number) {
    auto& settings = settings::appSettings();
    ScreenForm form = currentScreenForm();
    // The path is rebuilt from the program folder with a backslash separator; loadSkin then maps
    // it and may switch it to the high-resolution form.
    settings.LX_Skin = programDir().u16string() + u"\\" + skinFileName(number, form);
    settings.writeAll();
    CLXApp::instance().loadSkin();
    // The list is refilled for the new icons and layout, and update() repaints the skinned
    // background.
    fillList();
    update();
}

}  // namespace lexaro::app
