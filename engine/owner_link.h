#pragma once
// The engine's link to its owner window: the fill-area poll over the shared
// area and the messages and status texts sent to the owner.

#include "engine/client_table.h"
#include "engine/engine_context.h"
#include "enginelink/hypo_area.h"

namespace lexaro::engine {

class WindowOwnerLink : public OwnerLink {
public:
    WindowOwnerLink(const ClientTable& clients, enginelink::HypoArea area);

    uint32_t poll() override;
    bool hasOwner() override;
    void result(uint32_t code) override;
    void micState(bool on) override;
    void status(std::u16string_view text) override;

    // The phrase list the last poll read (texts as the owner wrote them).
    const enginelink::PhraseList& lastList() const { return lastList_; }

private:
    const ClientTable& clients_;
    enginelink::HypoArea area_;
    enginelink::PhraseList lastList_;
};

}  // namespace lexaro::engine
