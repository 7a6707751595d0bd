/*
 * Runs the program: run loads settings, interface strings, skin and language pair in that order,
 * runs the main dialog modally, then shuts down. Settings load first because the later steps read
 * UILangFile, LX_Skin, LangSrc and LangDst from them. runPage keeps one voice target at a time. It
 * saves the opener's target and puts it back when the page returns, so nested pages hand voice
 * messages back down the chain.
 */
#include "app/lx_app.h"

#include <QApplication>

#include "app/main_dialog.h"
#include "app/settings/app_settings.h"
#include "app/skin/skin.h"
#include "app/skin/skin_files.h"
#include "app/strings/ui_strings.h"
#include "phrasebook/data/phrase_book.h"
#include "platform/device_root.h"
#include "platform/text.h"
#include "platform/ui/device_screen.h"

namespace lexaro::app {

using namespace lexaro::platform;

CLXApp& CLXApp::instance() {
    // A function-local static, constructed on first use; the constructor is private, so this is
    // the only instance.
    static CLXApp app;
    return app;
}

CLXApp::CLXApp() : phraseBook_(std::make_unique<phrasebook::PhraseBook>()) {}

CLXApp::~CLXApp() = default;

phrasebook::PhraseBook& CLXApp::phraseBook() { return *phraseBook_; }

void CLXApp::repaintPages() {
    if (!platform::ui::DeviceScreen::exists()) return;
    for (auto* page : platform::ui::DeviceScreen::instance().pages()) page->update();
}

void CLXApp::loadSettings() { settings::appSettings().startUp(); }

void CLXApp::loadInterfaceLanguage() {
    const auto& file = settings::appSettings().UILangFile;
    // An empty file name means the built-in strings; otherwise the file is taken relative to the
    // program folder.
    if (file.empty()) uiStrings().useBuiltIn();
    else uiStrings().load(programDir() / utf16ToUtf8(file));
    // The phrase book's load-error format comes from the interface strings, so it follows each
    // language change.
    phraseBook_->setLoadErrorFormat(uiStrings().text(1));
}

void CLXApp::loadSkin() {
    auto& settings = settings::appSettings();
    ScreenForm form = currentScreenForm();
    // On a high-resolution screen the stored skin path is replaced by its high-resolution form
    // before loading, and that form stays in the settings.
    if (form.highResolution()) settings.LX_Skin = highResolutionSkinPath(settings.LX_Skin);
    appSkin().setLayout(skinLayoutFor(form));
    appSkin().load(platform::mapPath(settings.LX_Skin));
}

void CLXApp::loadLanguagePair() {
    auto& settings = settings::appSettings();
    phraseBook_->loadSource(settings.LangSrc);
    phraseBook_->loadDestination(settings.LangDst);
}

int CLXApp::runPage(platform::ui::Page& page, VoiceCallback callback) {
    VoiceTarget saved = voiceTarget_;
    voiceTarget_.page = &page;
    voiceTarget_.callback = std::move(callback);
    int result = page.doModal();
    // Restoring after doModal returns lets the opener receive voice messages again. For example,
    // the main dialog gets them back when a confirm question it opened closes.
    voiceTarget_ = saved;
    return result;
}

void CLXApp::shutDown() {
    // The phrase book is replaced by an empty one before the settings are written.
    phraseBook_ = std::make_unique<phrasebook::PhraseBook>();
    settings::appSettings().writeAll();
}

int CLXApp::run() {
    loadSettings();
    loadInterfaceLanguage();
    loadSkin();
    loadLanguagePair();
    {
        // Scoped so that the main dialog's destructor, which unregisters from the engine, runs
        // before shutDown.
        CLXMainDlg main;
        runPage(main, main.voiceCallback());
    }
    shutDown();
    return 0;
}

}  // namespace lexaro::app
