#include "game/menus/character-theater/commands/TheaterEffect.h"

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Vantor::Menus::CharacterTheater {

ExecutionOrder BgmTimingToOrder(BgmTiming timing) {
    switch (timing) {
        case BgmTiming::FullScreenFilled:
            return ExecutionOrder::PreFullScreenEffector;
        case BgmTiming::WithCharacterAppearing:
            return ExecutionOrder::CharacterAppearanceEffector;
        default:
            return ExecutionOrder::PostWindowDisposeEffector;
    }
}

ExecutionOrder ShakeTimingToOrder(ShakeTiming timing) {
    switch (timing) {
        case ShakeTiming::AfterTalking:
            return ExecutionOrder::ShakeCameraAfterTalk;
        case ShakeTiming::WithTalking:
            return ExecutionOrder::TextWindowEffector;
        default:
            return ExecutionOrder::ShakeCameraBeforeTalk;
    }
}

ExecutionOrder FlashTimingToOrder(FlashTiming timing) {
    switch (timing) {
        case FlashTiming::AfterTalking:
            return ExecutionOrder::ShakeCameraAfterTalk;
        case FlashTiming::BeforeTalking:
            return ExecutionOrder::ShakeCameraBeforeTalk;
        default:
            return ExecutionOrder::Caching;
    }
}

ExecutionOrder SeTimingToOrder(SeTiming timing) {
    // Indexed by code minus one.
    static constexpr ExecutionOrder kOrders[] = {ExecutionOrder::CharacterAppearanceEffector,
                                                 ExecutionOrder::CharacterExitEffector,
                                                 ExecutionOrder::TextWindowEffector,
                                                 ExecutionOrder::ShakeCameraBeforeTalk,
                                                 ExecutionOrder::ShakeCameraAfterTalk,
                                                 ExecutionOrder::PreFullScreenEffector,
                                                 ExecutionOrder::LastEffector};
    const int32_t index = int32_t(timing) - 1;
    if (index < 0 || index >= int32_t(std::size(kOrders))) return ExecutionOrder::Caching;
    return kOrders[index];
}

ExecutionOrder SpecialFullScreenEffectTimingExt::ToExecutionOrder(SpecialFullScreenEffectTiming timing) {
    switch (timing) {
        case SpecialFullScreenEffectTiming::BeforeCharacterAppearance:
            return ExecutionOrder::SpecialFullScreenEffectorBeforeCharacter;
        case SpecialFullScreenEffectTiming::WithCharacter:
            return ExecutionOrder::CharacterAppearanceEffector;
        case SpecialFullScreenEffectTiming::BeforeTalk:
            return ExecutionOrder::ShakeCameraBeforeTalk;
        case SpecialFullScreenEffectTiming::AfterTalk:
            return ExecutionOrder::ShakeCameraAfterTalk;
        default:
            return ExecutionOrder::Caching;
    }
}

System::String* TheaterEffect::GuidText() const {
    if (guidText_ == nullptr) guidText_ = System::String::NewUtf16(guid_.ToString(u"N"));
    return guidText_;
}

MORVA_BIND(SpecialFullScreenEffectTimingExt) { MORVA_METHOD(ToExecutionOrder).Params("timing"); }

MORVA_BIND(TheaterEffect) {
    b.ClassFlags(managed::kAbstractClass);
    MORVA_METHOD(GetExecutionOrder,
                 managed::MethodAttr::Public | managed::MethodAttr::Virtual | managed::MethodAttr::Abstract);
    MORVA_GETTER(IsExecuting);
    MORVA_GETTER(IsCompleted);
}

MORVA_BIND(SePoint) {
    MORVA_FIELD(EventName);
    MORVA_FIELD(Timing);
}

}  // namespace Vantor::Menus::CharacterTheater
