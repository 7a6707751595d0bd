#include "app/coming_soon_page.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui_text.h"
#include "enginelink/client_api.h"
#include "enginelink/hypo_protocol.h"

namespace lexaro::app {

namespace {
constexpr uint16_t kGoUpperLevel = 326;
constexpr uint16_t kGoBackward = 1220;
}  // namespace

CComingSoonPage::CComingSoonPage(const QString& service, const QString& comment, QWidget* parent)
    : LxPage(service, parent) {
    setFullScreen(false);
    setSoftKeys(uiText(223), QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 16, 12, 12);
    auto* heading = new QLabel(QStringLiteral("<b>%1</b>").arg(service.toHtmlEscaped()), this);
    heading->setWordWrap(true);
    auto* about = new QLabel(comment, this);
    about->setWordWrap(true);
    about->setStyleSheet("color: #555;");
    auto* note = new QLabel(tr("This service is not available yet in this version of Lexaro."), this);
    note->setWordWrap(true);
    auto* back = new QPushButton(uiText(223), this);
    layout->addWidget(heading);
    layout->addWidget(about);
    layout->addSpacing(12);
    layout->addWidget(note);
    layout->addStretch();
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
        if (code == enginelink::kFillAreaCode) {
            AddPhrase(u"Go upper level", kGoUpperLevel);
            AddPhrase(u"Go backward", kGoBackward);
            return 1;
        }
        if (code < enginelink::HYPO_RECORD_GSM) postCommand(static_cast<uint16_t>(code));
        return 0;
    };
}

}  // namespace lexaro::app
