#pragma once
// The page a service opens while it is not part of this version yet: its
// name, a short explanation, and the way back.

#include "app/lx_page.h"

namespace lexaro::app {

class CComingSoonPage : public LxPage {
    Q_OBJECT
public:
    // `icon` is the service's skin part (none: -1).
    CComingSoonPage(const QString& service, const QString& comment, int icon = -1, QWidget* parent = nullptr);
    VoiceCallback voiceCallback();

protected:
    bool onCommand(uint16_t id, uint16_t code) override;
};

}  // namespace lexaro::app
