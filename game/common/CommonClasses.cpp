/*
 * Gathers the managed classes, nested types and enums of the client's common code into one
 * compile-time list and registers them with an image in a single call. The entries are types, so
 * their headers are included here, and a new entry usually brings its own include. Position in the
 * list matters: AbstractDragDropItem stands before CharacterThumbnailView, which names it as its
 * parent in MORVA_CLASS. An entry can also be a group with its own kClassCount and Register, as
 * Utils::CollectionDefinitions is for the generic queue. The total is checked against the header
 * at compile time.
 */
#include "game/common/CommonClasses.h"

#include "game/common/AchievementService.h"
#include "game/common/AnimationSound.h"
#include "game/common/AppTime.h"
#include "game/common/AspectCameras.h"
#include "game/common/Base32.h"
#include "game/common/BaseSceneInitializer.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/Collections.h"
#include "game/common/CommonPopup.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/Config.h"
#include "game/common/DragDropItem.h"
#include "game/common/Extend/CharacterListExtend.h"
#include "game/common/FriendsInvitationManager.h"
#include "game/common/Game.h"
#include "game/common/GameAccountManager.h"
#include "game/common/I18n.h"
#include "game/common/InitializeFailureMessage.h"
#include "game/common/LabelLocalization.h"
#include "game/common/MailUtil.h"
#include "game/common/MissionManager.h"
#include "game/common/MouseSwipe.h"
#include "game/common/NoticePopups.h"
#include "game/common/ObjectImages.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/RawImageLoader.h"
#include "game/common/RenderComponents.h"
#include "game/common/RewardGetPopup.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SceneParameter.h"
#include "game/common/SceneTransition.h"
#include "game/common/Scenes.h"
#include "game/common/SeEvent.h"
#include "game/common/SelectionSliderController.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SimpleThread.h"
#include "game/common/Singletons.h"
#include "game/common/SortConditions.h"
#include "game/common/SortPanels.h"
#include "game/common/SoundManager.h"
#include "game/common/StringUtils.h"
#include "game/common/TapEffect.h"
#include "game/common/TransitionUtils.h"
#include "game/common/TutorialManager.h"
#include "game/common/TweenUtils.h"
#include "game/common/UI/Gauge.h"
#include "game/common/UI/GestureController.h"
#include "game/common/UI/TabController.h"
#include "game/common/UIParts.h"
#include "game/common/UpdateTask.h"
#include "game/common/User.h"
#include "game/common/World.h"
#include "game/common/whitelist/WhitelistCharacterMatcher.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Common;
// In registration order: a base before the classes that derive from it.
using CommonClassesList = managed::ClassList<
    SingletonDefinitions, Utils::CollectionDefinitions, PlayerPrefsManager, Env, Config, BuildInjectedProperty, I18n,
    I18n::AssetBundleOption, I18n::LanguageCode, StaticResource::Message, AppTime, AchievementViewModel,
    AchievementCommands, AchievementService, Game, Platform, RemoveDecryptedSqliteManager, SimpleThread::ThreadItem,
    SimpleThread, UserAgent, HTTPResponseWrapper, Utils::SimpleRequest, Utils::TransitionUtils, Utils::TweenUtils,
    Utils::Base32, Utils::StringUtils, Utils::Japanese, Utils::Liro, Utils::MailUtil::MailType, Utils::MailUtil, User,
    UpperLimitPossessionChecker, Extend::CharacterListExtend, Extend::TeamExtend, MissionCountType, MissionCountTypeExt,
    MissionManager::UnachievedMission, MissionManager, GameAccountManager, FacebookApiCommand, DataRecoveryManager,
    Managers::FriendsInvitationManager, Managers::ExternalCallManager, ExtensionTransform, SeEvent, SoundManager,
    AnimationSound, ButtonController, ScaleButtonController, ButtonSoundType, PopupButton,
    Menus::Initialize::InitializeFailureMessage, CommonPopupComponent, CommonPopup::CommonPopupOutline, CommonPopup,
    QuantityConfirmPopup::UseItemType, QuantityConfirmPopup::QuantityConfirmPopupOutline, QuantityConfirmPopup,
    QuantityConfirmPopupComponent, Common::UI::LabelLocalization, Scenes, Common::UI::PopupTransitionType,
    Common::UI::PopupInfo, Model::SceneParameter, UpdateTask, UpdateTask::State, UpdateTimeTask, UpdateScaledTimeTask,
    UpdateUnscaledTimeTask, UpdateTaskManager, UpdateTaskManager::State, Common::UI::TabController,
    Common::UI::SectionPanel, Common::UI::SectionPanel::Difficulty, UIParts, ExtSpringPanel,
    WhitelistCharacterMatcher::IWhitelistCharacterMatcher, WhitelistCharacterMatcher::WhitelistCharacterMatcher,
    WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher,
    WhitelistCharacterMatcher::FileWhitelistCharacterMatcher, SelectionSliderController, Common::UI::SliderFloat,
    Common::UI::SliderInteger, Vantor::UI::Carousel, FixedAspectCamera, StageAspectCamera, FixedAspectScrollViewCamera,
    AspectScaleController, AdvancedFieldController, AnimatorFinishedEventBridge, ViewportCamera, VisibleJudgmentItem,
    BaseSceneInitializer, Trigger, TransitionCallback, TransitionCallback::Task, SceneTransitionDelegate, WorldType,
    World, SortType, SortFriendType, SortOrder, SortAttr, SortCharacterCondition, SortFriendCondition,
    Utils::LayersUtils, Utils::DepthUtils, Utils::VectorUtils, Common::UI::Gauge::State, Common::UI::Gauge,
    Common::UI::Gauge::Progress, Common::UI::GestureController, MouseSwipeState, MouseSwipeCameraMode, MouseSwipe,
    TapEffect, UICameraController, SortCharacterPanel, SortQuestFriendPanel, RenderFrontThanLiro, FastGlow::Mode,
    FastGlow, RawImageLoader, LocalizeImageLoader, CharacterImage, ItemImage, QuestEnemyImage,
    CommonThumbnailView::ThumbnailSize, CommonThumbnailView, CommonThumbnailHolder::ThumbnailSize,
    CommonThumbnailHolder, AbstractDragDropItem::ItemType, AbstractDragDropItem::SurfaceStatus, AbstractDragDropItem,
    CharacterThumbnailView::ThumbnailSize, CharacterThumbnailView, CharacterThumbnailHolder::ThumbnailSize,
    CharacterThumbnailHolder, RewardGetPopupComponent, RewardGetPopup::RewardGetPopupOutline, RewardGetPopup,
    Managers::TutorialStep, Managers::TutorialManager, UiTutorialCover, BanPopupController, BanPopup,
    WarningPopupController, WarningPopup>;
// The header holds the count as a plain number, so code that needs it does not have to include the
// headers above. This line ties that number to the list: with kClassCount at 149, one more class
// in the list makes kCount 150, and the build stops until the header says 150 too. Removing an
// entry has the same effect in the other direction. Only the totals are compared, so the order of
// the entries, and one entry exchanged for another, are not checked here and have to be right by
// hand.
static_assert(CommonClassesList::kCount == CommonClasses::kClassCount, "CommonClasses.h counts the folder's list");
}  // namespace

// The list sits in an unnamed namespace, so this method is the way in for code outside this source
// file. It adds nothing of its own: what gets registered, and in which order, is decided by the
// list alone. It has to run before anything resolves a class from the list. The generic queue
// shows why: its definition pointer stays null until CollectionDefinitions::Register has filled
// it, and asking for the definition earlier ends in FatalUnregisteredClass. The image is passed
// straight on, so the caller chooses where the classes go.
void CommonClasses::Register(managed::Image* image) { CommonClassesList::Register(image); }
}  // namespace Vantor
