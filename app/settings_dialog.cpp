/*
 * The settings page builds its controls once in the constructor and registers each under an id
 * that onCommand dispatches on. onInitDialog copies the live settings into working_, rereads the
 * installed packs and fills the controls; each edit then changes only working_ and sets changed_.
 * OK goes through confirm, which first moves focus off the language lists, and apply copies
 * working_ over the live settings, writes them and reloads the skin, the changed phrase-book
 * languages and the pages.
 */
#include "app/settings_dialog.h"

#include <QFont>
#include <QGridLayout>
#include <QVBoxLayout>

#include "app/buttons_dialog.h"
#include "app/lx_app.h"
#include "app/skin/skin_files.h"
#include "app/ui_text.h"
#include "app/settings/installed_languages.h"
#include "phrasebook/data/phrase_book.h"
#include "platform/device_root.h"
#include "platform/message_box.h"

namespace lexaro::app {

using namespace lexaro::platform;
using namespace lexaro::platform::ui;

const std::vector<int>& CLXPropDlg::fontSizes() {
    // Built on first call; the sizes also serve as item data of the size list.
    static const std::vector<int> sizes{8, 9, 10, 11, 12, 14, 16, 20, 24, 28, 36};
    return sizes;
}

CLXPropDlg::CLXPropDlg(QWidget* parent) : LxPage(QStringLiteral("LX - ") + uiText(109), parent) {
    setFullScreen(false);
    leaveButtonsToControls();
    // The soft keys carry the same ids as the OK and Cancel buttons added below, so both reach the
    // same cases in onCommand.
    setSoftKeys(uiText(144), uiText(145), kIdOk, kIdCancel);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);

    sourceLabel_ = new QLabel(this);
    sourceList_ = new QListWidget(this);
    targetLabel_ = new QLabel(this);
    targetList_ = new QListWidget(this);
    for (QListWidget* list : {sourceList_, targetList_}) list->setMaximumHeight(52);
    // Rows 0 to 3 hold the language labels and lists over all three columns, 4 the size and
    // preview, 5 the check boxes, 6 the skin, 7 setup and defaults, 8 OK and Cancel.
    grid->addWidget(sourceLabel_, 0, 0, 1, 3);
    grid->addWidget(sourceList_, 1, 0, 1, 3);
    grid->addWidget(targetLabel_, 2, 0, 1, 3);
    grid->addWidget(targetList_, 3, 0, 1, 3);

    grid->addWidget(new QLabel(uiText(137), this), 4, 0);
    sizeList_ = new QComboBox(this);
    for (int size : fontSizes()) sizeList_->addItem(QString::number(size), size);
    grid->addWidget(sizeList_, 4, 1);
    preview_ = new QLabel(QStringLiteral("AaBbYy"), this);
    preview_->setMinimumHeight(26);
    grid->addWidget(preview_, 4, 2);
    bold_ = new QCheckBox(uiText(138), this);
    italic_ = new QCheckBox(uiText(139), this);
    grid->addWidget(bold_, 5, 0);
    grid->addWidget(italic_, 5, 1);
    fullScreen_ = new QCheckBox(uiText(142), this);
    grid->addWidget(fullScreen_, 5, 2);

    grid->addWidget(new QLabel(uiText(140), this), 6, 0);
    skin_ = new QComboBox(this);
    grid->addWidget(skin_, 6, 1, 1, 2);

    auto* buttons = new QPushButton(uiText(141), this);
    auto* defaults = new QPushButton(uiText(143), this);
    grid->addWidget(buttons, 7, 0, 1, 2);
    grid->addWidget(defaults, 7, 2);
    auto* ok = new QPushButton(uiText(144), this);
    auto* cancel = new QPushButton(uiText(145), this);
    grid->addWidget(ok, 8, 0, 1, 2);
    grid->addWidget(cancel, 8, 2);

    // kPreview has no case of its own in onCommand and falls to LxPage::onCommand.
    addControl(kSourceList, sourceList_);
    addControl(kTargetList, targetList_);
    addControl(kSizeList, sizeList_);
    addControl(kPreview, preview_);
    addControl(kBold, bold_);
    addControl(kItalic, italic_);
    addControl(kFullScreen, fullScreen_);
    addControl(kSkin, skin_);
    addControl(kButtonsSetup, buttons);
    addControl(kSetDefaults, defaults);
    addControl(kIdOk, ok);
    addControl(kIdCancel, cancel);
}

void CLXPropDlg::onInitDialog() {
    LxPage::onInitDialog();
    // Edits stay out of the live settings until apply; clearing changed_ lets a reopened page
    // start unchanged.
    working_ = settings::appSettings();
    changed_ = false;
    packs_ = settings::installedLanguages();
    fillControls();
}

void CLXPropDlg::fillControls() {
    // Filling the controls must not count as the user changing them.
    const QSignalBlocker b1(sourceList_), b2(targetList_), b3(sizeList_), b4(bold_), b5(italic_), b6(fullScreen_),
        b7(skin_);
    sourceList_->clear();
    targetList_->clear();
    // packs_ is sorted by display name, so both lists hold the same names in the same order.
    for (const auto& [name, path] : packs_) {
        sourceList_->addItem(QString::fromStdU16String(name));
        targetList_->addItem(QString::fromStdU16String(name));
    }
    // Selection goes by the display name derived from the stored path; a pack no longer installed
    // leaves no current item, while the label below still shows its name.
    auto select = [this](QListWidget* list, const std::u16string& path) {
        QString name = QString::fromStdU16String(settings::languageDisplayName(path));
        auto found = list->findItems(name, Qt::MatchExactly);
        list->setCurrentItem(found.isEmpty() ? nullptr : found.front());
    };
    select(sourceList_, working_.LangSrc);
    select(targetList_, working_.LangDst);
    sourceLabel_->setText(uiText(17) + QString::fromStdU16String(settings::languageDisplayName(working_.LangSrc)));
    targetLabel_->setText(uiText(5) + QString::fromStdU16String(settings::languageDisplayName(working_.LangDst)));

    // findData gives -1 for a stored size not in fontSizes, which clears the selection and leaves
    // FontSize as it was.
    int sizeIndex = sizeList_->findData(working_.FontSize);
    sizeList_->setCurrentIndex(sizeIndex);
    bold_->setChecked(working_.IsFontBold);
    italic_->setChecked(working_.IsFontItalic);
    fullScreen_->setChecked(working_.FullScreen != 0);

    skin_->clear();
    ScreenForm form = currentScreenForm();
    // Skin 1 is always listed, skin 2 only when its file exists for this form; an item is selected
    // only when its full path equals the stored LX_Skin exactly.
    for (int number : {1, 2})
        if (number == 1 || skinFileExists(number, form))
            skin_->addItem(QString::number(number),
                           QString::fromStdU16String(platform::programDir().u16string() + u"\\" +
                                                     skinFileName(number, form)));
    skin_->setCurrentIndex(skin_->findData(QString::fromStdU16String(working_.LX_Skin)));
    updatePreview();
}

void CLXPropDlg::updatePreview() {
    QFont font = QFont();
    // A stored size of 0 or less is no valid point size, so the preview uses at least 1; working_
    // keeps the stored value.
    font.setPointSize(std::max(1, working_.FontSize));
    font.setWeight(working_.IsFontBold ? QFont::Bold : QFont::Normal);
    font.setItalic(working_.IsFontItalic);
    preview_->setFont(font);
}

void CLXPropDlg::chooseLanguage(bool source) {
    QListWidget* list = source ? sourceList_ : targetList_;
    QListWidgetItem* item = list->currentItem();
    if (!item) return;
    auto it = packs_.find(item->text().toStdU16String());
    if (it == packs_.end()) return;
    std::u16string& field = source ? working_.LangSrc : working_.LangDst;
    // Compared with the live settings: choosing the stored language again after another leaves
    // changed_ set, since nothing here clears it.
    const std::u16string& current = source ? settings::appSettings().LangSrc : settings::appSettings().LangDst;
    field = it->second;
    if (field != current) changed_ = true;
    QLabel* label = source ? sourceLabel_ : targetLabel_;
    label->setText(uiText(source ? 17 : 5) + item->text());
}

void CLXPropDlg::setDefaults() {
    if (messageBox(u"Are you sure to restore default options", u"Set defaults", kMbYesNo | kMbIconQuestion) != kIdYes)
        return;
    settings::AppSettings& live = settings::appSettings();
    // The defaults go into the live settings at once, then into working_; changed_ makes OK write
    // them.
    live.applyDefaults(false);
    working_ = live;
    changed_ = true;
    fillControls();
}

bool CLXPropDlg::onCommand(uint16_t id, uint16_t code) {
    switch (id) {
        case kSourceList:
        case kTargetList:
            if (code == kNotifySelChange) chooseLanguage(id == kSourceList);
            // Enter on a language list moves on to the next field, as OK does there.
            if (code == kNotifyActivate) {
                if (id == kSourceList) {
                    targetList_->setCurrentRow(0);
                    targetList_->setFocus();
                } else {
                    sizeList_->setFocus();
                }
            }
            return true;
        case kSizeList:
            if (code == kNotifySelChange && sizeList_->currentIndex() >= 0) {
                working_.FontSize = sizeList_->currentData().toInt();
                changed_ = true;
                updatePreview();
            }
            return true;
        case kBold:
            // Every toggle sets changed_, even one that puts a box back as it was.
            working_.IsFontBold = bold_->isChecked();
            changed_ = true;
            updatePreview();
            return true;
        case kItalic:
            working_.IsFontItalic = italic_->isChecked();
            changed_ = true;
            updatePreview();
            return true;
        case kFullScreen:
            working_.FullScreen = fullScreen_->isChecked() ? 1 : 0;
            changed_ = true;
            return true;
        case kSkin:
            if (code == kNotifySelChange && skin_->currentIndex() >= 0) {
                std::u16string path = skin_->currentData().toString().toStdU16String();
                if (path != working_.LX_Skin) {
                    working_.LX_Skin = path;
                    changed_ = true;
                }
            }
            return true;
        case kButtonsSetup: {
            CButtonsDlg dialog;
            // On OK the assignments are read back from the live settings, not from the dialog
            // object, and changed_ makes OK here write them with the rest.
            if (openPage(dialog, dialog.voiceCallback()) == kIdOk) {
                working_.buttons = settings::appSettings().buttons;
                changed_ = true;
            }
            return true;
        }
        case kSetDefaults: setDefaults(); return true;
        case kIdOk: confirm(); return true;
        case kIdCancel: endDialog(1); return true;
        default: return LxPage::onCommand(id, code);
    }
}

void CLXPropDlg::confirm() {
    // OK on a language list acts as Enter there and the page stays open.
    if (sourceList_->hasFocus()) {
        targetList_->setCurrentRow(0);
        targetList_->setFocus();
        return;
    }
    if (targetList_->hasFocus()) {
        sizeList_->setFocus();
        return;
    }
    // Without changes the page ends with 1 and apply is not called.
    if (!changed_) {
        endDialog(1);
        return;
    }
    apply();
    endDialog(0);
}

void CLXPropDlg::apply() {
    settings::AppSettings& live = settings::appSettings();
    // Compared before the assignment below, after which both sides would be equal.
    bool sourceChanged = working_.LangSrc != live.LangSrc;
    bool targetChanged = working_.LangDst != live.LangDst;
    live = working_;
    live.writeAll();
    CLXApp& app = CLXApp::instance();
    // The skin is reloaded on every apply, each phrase-book side only when its language changed.
    app.loadSkin();
    if (sourceChanged) app.phraseBook().loadSource(live.LangSrc);
    if (targetChanged) app.phraseBook().loadDestination(live.LangDst);
    app.repaintPages();
}

}  // namespace lexaro::app
