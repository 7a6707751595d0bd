#pragma once
// `CLXPropDlg`, the settings dialog: the language pair, the phrase font,
// the skin, full screen, the button assignments and the defaults. Works on
// a copy of the settings; OK with changes applies and writes them (result
// 0), OK without changes and Cancel leave them (result 1).

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <map>

#include "app/lx_page.h"
#include "app/settings/app_settings.h"

namespace lexaro::app {

class CLXPropDlg : public LxPage {
    Q_OBJECT
public:
    static constexpr uint16_t kTargetList = 1066;
    static constexpr uint16_t kSourceList = 1068;
    static constexpr uint16_t kSizeList = 1040;
    static constexpr uint16_t kPreview = 1039;
    static constexpr uint16_t kBold = 1041;
    static constexpr uint16_t kItalic = 1042;
    static constexpr uint16_t kSetDefaults = 1044;
    static constexpr uint16_t kSkin = 1048;
    static constexpr uint16_t kButtonsSetup = 1055;
    static constexpr uint16_t kFullScreen = 1082;

    // The font sizes offered, in points.
    static const std::vector<int>& fontSizes();

    explicit CLXPropDlg(QWidget* parent = nullptr);

    const settings::AppSettings& working() const { return working_; }
    bool changed() const { return changed_; }

protected:
    void onInitDialog() override;
    bool onCommand(uint16_t id, uint16_t code) override;

private:
    void fillControls();
    void updatePreview();
    void chooseLanguage(bool source);
    void setDefaults();
    void confirm();
    void apply();

    settings::AppSettings working_;
    bool changed_ = false;
    std::map<std::u16string, std::u16string> packs_;
    QLabel* sourceLabel_;
    QLabel* targetLabel_;
    QListWidget* sourceList_;
    QListWidget* targetList_;
    QComboBox* sizeList_;
    QLabel* preview_;
    QCheckBox* bold_;
    QCheckBox* italic_;
    QComboBox* skin_;
    QCheckBox* fullScreen_;
};

}  // namespace lexaro::app
