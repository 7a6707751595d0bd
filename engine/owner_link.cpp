/*
 * Implements the owner link over the client table's owner window and a shared hypothesis area.
 * poll blanks the area's command, asks the owner to fill the area, waiting up to the timeout, and
 * reads back the command and, unless it is a record or play command, the phrase list. The other
 * methods forward results, microphone state and status texts to the owner window.
 */
#include "engine/owner_link.h"

#include "platform/window_system.h"

namespace lexaro::engine {

using namespace lexaro::enginelink;
using namespace lexaro::platform;

namespace {
// The owner answers on its user-interface thread; one that stays busy this
// long is treated as gone for this tick rather than freezing the engine.
constexpr int kOwnerTimeoutMs = 10000;
}  // namespace

WindowOwnerLink::WindowOwnerLink(const ClientTable& clients, HypoArea area) : clients_(clients), area_(area) {}

bool WindowOwnerLink::hasOwner() {
    uint32_t owner = clients_.ownerWindow();
    return owner != 0 && area_.valid() && isWindow(owner);
}

uint32_t WindowOwnerLink::poll() {
    // Cleared first, so a poll without an owner, or with a record or play command, leaves an empty
    // list.
    lastList_ = {};
    if (!hasOwner()) return 0;
    // Blanked so that an owner that times out or writes nothing yields 0, not the previous
    // command.
    area_.setCommand(0);
    sendMessageTimeout(clients_.ownerWindow(), VXM_FILLAREA, 0, 0, kOwnerTimeoutMs);
    uint32_t command = area_.command();
    if (!isRecordCommand(command) && !isPlayCommand(command)) {
        lastList_ = readPhraseList(area_);
        if (lastList_.mode == HYPO_MODE_RANKED) writeInitialRanks(area_, lastList_);
    }
    return command;
}

void WindowOwnerLink::result(uint32_t code) {
    if (hasOwner()) sendMessageTimeout(clients_.ownerWindow(), VXM_RESULT, code, 0, kOwnerTimeoutMs);
}

// Unlike result(), this checks only the window, not the area's validity.
void WindowOwnerLink::micState(bool on) {
    uint32_t owner = clients_.ownerWindow();
    if (owner && isWindow(owner)) sendMessageTimeout(owner, VXM_MICSTATE, on ? 1 : 0, 0, kOwnerTimeoutMs);
}

void WindowOwnerLink::status(std::u16string_view text) {
    uint32_t owner = clients_.ownerWindow();
    if (owner && isWindow(owner)) setNavBarText(owner, text);
}

}  // namespace lexaro::engine
