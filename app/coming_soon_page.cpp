/*
 * Shows a placeholder page for a service: its skin icon at double size, the name in a larger bold
 * font, the explanation in grey, a fixed notice and a back button. The back button and the two
 * spoken phrases both end the page with result 0 through onCommand.
 */
#include "app/coming_soon_page.h"

#include <QLabel>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/skin/skin.h"
#include "app/ui_text.h"
#include "enginelink/client_api.h"
#include "enginelink/hypo_protocol.h"

namespace lexaro::app {

namespace {
constexpr uint16_t kGoUpperLevel = 326;
constexpr uint16_t kGoBackward = 1220;
}  // namespace

CComingSoonPage::CComingSoonPage(const QString& service, const QString& comment, int icon, QWidget* parent)
    : LxPage(service, parent) {
    setFullScreen(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 18, 14, 12);
    layout->setSpacing(8);
    auto* heading = new QHBoxLayout;
    // A null pixmap leaves the heading with the name alone, and the name's stretch factor of 1
    // lets it take the whole row.
    QPixmap picture = appSkin().partPixmap(icon);
    if (!picture.isNull()) {
        auto* iconLabel = new QLabel(this);
        iconLabel->setPixmap(picture.scaled(picture.size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        heading->addWidget(iconLabel);
    }
    auto* name = new QLabel(service, this);
    QFont big = name->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.25);
    name->setFont(big);
    name->setWordWrap(true);
    heading->addWidget(name, 1);
    layout->addLayout(heading);
    auto* about = new QLabel(comment, this);
    about->setWordWrap(true);
    about->setStyleSheet("color: #5a6270;");
    layout->addWidget(about);
    layout->addSpacing(10);
    auto* note = new QLabel(tr("This service is not available yet in this version of Lexaro."), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();
    auto* back = new QPushButton(uiText(223), this);
    layout->addWidget(back);
    addControl(kGoBackward, back);
}

bool CComingSoonPage::onCommand(uint16_t id, uint16_t code) {
    if (id == kGoUpperLevel || id == kGoBackward) {
        endDialog(0);
        return true;
    }
    return LxPage::onCommand(id, code);
}

VoiceCallback CComingSoonPage::voiceCallback() {
    return [this](platform::ui::Page*, uint32_t code) -> uint32_t {
        // Registers the two phrases with their command ids as results; returning 1 answers the
        // fill-area request.
        if (code == enginelink::kFillAreaCode) {
            AddPhrase(u"Go upper level", kGoUpperLevel);
            AddPhrase(u"Go backward", kGoBackward);
            return 1;
        }
        // Engine results below HYPO_RECORD_GSM are treated as command ids and posted, so a
        // recognized phrase reaches onCommand the same way as a button press.
        if (code < enginelink::HYPO_RECORD_GSM) postCommand(static_cast<uint16_t>(code));
        return 0;
    };
}

}  // namespace lexaro::app
