// Custom animation bindings reach the binding cache from the classes that own them, whichever of
// the two starts first.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "Runtime/Core/Objects/AnimationBinding.h"

namespace {

class SeamTestBinding final : public IAnimationBinding {
  public:
    float ReadFloat(const BoundProperty&) const override { return 0.0f; }
    void WriteFloat(const BoundProperty&, float) const override {}
    void WriteReference(const BoundProperty&, int32_t) const override {}
    int32_t ReadReference(const BoundProperty&) const override { return 0; }
    bool RecognizeAttribute(const std::string&, bool, GenericBinding&) const override { return false; }
    int32_t Bind(Morva::Object&, const GenericBinding&, BoundProperty&) const override { return kUnboundValue; }
};

typedef std::tuple<int, int, const IAnimationBinding*> SeamReceived;
std::vector<SeamReceived> s_SeamReceived;
void RecordSeamRegistration(int classID, int customType, const IAnimationBinding* binding) {
    s_SeamReceived.emplace_back(classID, customType, binding);
}

TEST(AnimationBindingSeam, RegistrationsReachEveryReceiverWhicheverComesFirst) {
    static const SeamTestBinding early, late;
    s_SeamReceived.clear();
    RegisterAnimationBinding(900, 20, &early);  // before any cache exists
    SetAnimationBindingReceiver(&RecordSeamRegistration);
    EXPECT_EQ(s_SeamReceived, (std::vector<SeamReceived>{{900, 20, &early}}));
    RegisterAnimationBinding(901, 23, &late);  // a cache that exists gets it at once
    EXPECT_EQ(s_SeamReceived.back(), SeamReceived(901, 23, &late));

    // A class started again registers again; a new cache still gets each pair once.
    RegisterAnimationBinding(900, 20, &early);
    SetAnimationBindingReceiver(nullptr);
    RegisterAnimationBinding(901, 23, &late);
    s_SeamReceived.clear();
    SetAnimationBindingReceiver(&RecordSeamRegistration);
    EXPECT_EQ(s_SeamReceived, (std::vector<SeamReceived>{{900, 20, &early}, {901, 23, &late}}));
    SetAnimationBindingReceiver(nullptr);
}

}  // namespace
