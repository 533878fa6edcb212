#include "game/resources/core/ResourceTypes.h"

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Pellings {

System::Object* ItemObject(IItem* item) { return item != nullptr ? dynamic_cast<System::Object*>(item) : nullptr; }

System::String* Constants::prefixPoolBucket() { return MORVA_LITERAL("[BC]"); }
System::String* Constants::prefixAssetBundle() { return MORVA_LITERAL("[AB]"); }
System::String* Constants::separatorAssetBundle() { return MORVA_LITERAL("|"); }
System::String* Constants::separatorPooled() { return MORVA_LITERAL("!"); }

MORVA_BIND(Constants) {
    MORVA_METHOD(prefixPoolBucket);
    MORVA_METHOD(prefixAssetBundle);
    MORVA_METHOD(separatorAssetBundle);
    MORVA_METHOD(separatorPooled);
}

MORVA_BIND(IItem) {
    b.AbstractMethod("get_Path", 0);
    b.AbstractMethod("set_Path", 1);
}
MORVA_BIND(ILifeTimed) {
    b.AbstractMethod("get_LifeTime", 0, &managed::ClassOf<LifeTimeEnum>);
    b.AbstractMethod("set_LifeTime", 1);
}
MORVA_BIND(ILifeTimedConsumer) {
    b.AbstractMethod("get_TickStart", 0, &managed::ClassOf<float>);
    b.AbstractMethod("set_TickStart", 1);
}
MORVA_BIND(ICategorizable) {
    b.AbstractMethod("get_Category", 0, &managed::ClassOf<CategoryEnum>);
    b.AbstractMethod("set_Category", 1);
}
MORVA_BIND(IPrioritizable) {
    b.AbstractMethod("get_Priority", 0, &managed::ClassOf<PriorityEnum>);
    b.AbstractMethod("set_Priority", 1);
}
MORVA_BIND(IReleasable) { b.AbstractMethod("Release", 0); }
MORVA_BIND(ITyped) {
    b.AbstractMethod("get_Type", 0);
    b.AbstractMethod("set_Type", 1);
}
MORVA_BIND(IUniqueID) { b.AbstractMethod("get_UniqueID", 0, &managed::ClassOf<Guid>); }
MORVA_BIND(ICanAccessDB) { b.AbstractMethod("set_Database", 1); }
MORVA_BIND(IData) {
    b.AbstractMethod("get_Data", 0);
    b.AbstractMethod("set_Data", 1);
}
MORVA_BIND(IPoolManaged) {
    b.AbstractMethod("get_UniqueID", 0, &managed::ClassOf<Guid>);
    b.AbstractMethod("get_GameObject", 0);
    b.AbstractMethod("OnSpawn", 0);
    b.AbstractMethod("OnUnspawn", 0);
}
MORVA_BIND(IFamily) { b.AbstractMethod("CreateJob", 1); }
MORVA_BIND(IGatherer) {
    b.AbstractMethod("get_OnAcquireFinished", 0);
    b.AbstractMethod("set_OnAcquireFinished", 1);
    b.AbstractMethod("get_Priority", 0, &managed::ClassOf<PriorityEnum>);
    b.AbstractMethod("set_Priority", 1);
    b.AbstractMethod("CanProcessPath", 2, &managed::ClassOf<bool>);
    b.AbstractMethod("Clone", 0);
    b.AbstractMethod("PreprocessPaths", 2);
}

}  // namespace Pellings
