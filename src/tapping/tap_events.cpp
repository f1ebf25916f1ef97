/*
 * Turns a finger lifted above the bottom fifth of the screen into a counted tap and, on the tap
 * screen, into cash, a short-lived effect and label, a squash animation, oxygen and a sound.
 * OnStart finds the other systems, then loads the saved count. Each frame chooses the camera
 * first, because the touch is converted to a world point through it, then handles the touch,
 * checks the milestones and hands the count on for saving. A system that was not found stays null,
 * so its pointer is tested before use.
 */
#include "tapping/tap_events.h"

#include "economy/cash_system.h"
#include "economy/inventory.h"
#include "economy/number_format.h"
#include "economy/shop_events.h"
#include "environment/end_game.h"
#include "environment/oxygen_indicator.h"
#include "platform/input/camera.h"
#include "platform/input/collider.h"
#include "platform/input/input.h"
#include "records/keys.h"
#include "records/saving.h"
#include "services/play_named.h"
#include "tapping/reward_cash.h"
#include "tapping/screen_manager.h"
#include "tapping/ui_stats.h"

namespace regrow {

namespace {
// The position of a count here is also the index of its coin, so the order must match
// RewardCash::rewardCoins: 2501 stands at index 1 and shows rewardCoins[1].
constexpr int kMilestones[] = {1251, 2501, 4001, 6001, 10001};
constexpr float kCopyLifetime = 1.0f;
constexpr float kSquashSeconds = 0.1f;
}  // namespace

template <>
struct SaveFields<TapEvents> {
    static constexpr auto fields = std::make_tuple(Keep(&TapEvents::tapCount, &Data::tapCount));
};

void TapEvents::OnStart() {
    game = FindSingle<EndGame>();
    bag = FindSingle<Inventory>();
    shop = FindSingle<ShopEvents>();
    cash = FindSingle<CashSystem>();
    stats = FindSingle<UIStats>();
    indicator = FindSingle<OxygenIndicator>();
    reward = FindSingle<RewardCash>();
    // The manager on DisplayHolder is preferred; the search of the whole scene is the fallback
    // when that object or its component is absent.
    if (SceneObject* holder = FindObject("DisplayHolder")) screen = holder->Get<ScreenManager>();
    if (!screen) screen = FindSingle<ScreenManager>();
    if (pileOfGarbage) anim = pileOfGarbage->Get<Animator>();

    saving::LoadAtStart(*this, keys::MyTapData, loadedData, data);
}

void TapEvents::OnFrame() {
    SetCamera();

    const Input& input = Touches();
    const bool ended = game && game->end;
    if (input.touchCount() >= 1 && input.GetTouch(0).phase == TouchPhase::Ended) {
        const Touch& touch = input.GetTouch(0);
        point = cam ? cam->ScreenToWorld(touch.position).xy() : touch.position;
        // The bottom fifth of the screen belongs to the buttons there.
        if (touch.position.y >= static_cast<float>(input.screenHeight()) / 5) {
            // Once the game has ended the count stands still, yet the idle time is still reset. On
            // the other two screens a tap counts but earns nothing.
            if (!ended) tapCount += 1;
            timeBetweenTaps = 0;
            ScreenState state = screen ? screen->screenState : ScreenState::Tap;
            if (state == ScreenState::Tap && !ended) TapFunction();
        }
    }

    TapCountReward();

    // Comes after the touch is handled, so the count handed over already includes this frame's
    // tap.
    saving::StoreThenCopy(*this, keys::MyTapData, data, myJsonStringTap, writtenFrom);

    // The label is rewritten only when it no longer holds the current figure, which spares
    // building a string on every frame.
    if (Text* label = tapCountText.get(); label && cash && !perTapShown_.Holds(cash->cashPerTap, label->text)) {
        std::string text = PlainNumber(cash->cashPerTap);
        text.insert(text.begin(), '+');
        label->text = std::move(text);
        perTapShown_.Took(cash->cashPerTap, label->text);
    }
}

// Without a ScreenManager the tap screen is assumed. When the named camera cannot be found, cam
// keeps its previous value.
void TapEvents::SetCamera() {
    const char* name = nullptr;
    int which = 0;
    switch (screen ? screen->screenState : ScreenState::Tap) {
        case ScreenState::Tap: name = "Main Camera"; break;
        case ScreenState::Environment:
            name = "CameraEnvironment";
            which = 1;
            break;
        case ScreenState::Productive:
            name = "CameraProductive";
            which = 2;
            break;
    }
    if (!name) return;
    if (SceneObject* o = cameras_[which].Object(scene(), name))
        if (auto* c = o->Get<Camera>()) cam = c;
}

// Relies on OnFrame having set point. An open shop or bag stops everything here, although OnFrame
// has already counted the tap.
void TapEvents::TapFunction() {
    if ((shop && shop->isOpen) || (bag && bag->isOpen)) return;

    InHeritFromCashSystem();

    const Vec3 at{point.x, point.y, 0};
    SceneObject* effect = tapEffect ? scene().Spawn(*tapEffect, at) : nullptr;
    SceneObject* label = tapCountText ? scene().Spawn(tapCountText->object(), at) : nullptr;
    // The template may be kept hidden; its copies are what the player sees.
    if (label) label->Show();
    if (effect) effect->Show();
    if (SceneObject* holder = tapEffectHolder.get()) {
        if (label) label->SetParent(holder);
        if (effect) effect->SetParent(holder);
    }
    if (label) scene().Destroy(label, kCopyLifetime);
    if (effect) scene().Destroy(effect, kCopyLifetime);

    if (Animator* a = anim.get()) {
        a->SetBool("scaleDown", true);
        // scaleDown stays set for a tenth of a second, until DoneAnimate clears it.
        CallLater(&TapEvents::DoneAnimate, kSquashSeconds);
    }

    Log("1");
    if (indicator) indicator->oxygenIndicatorLevel = indicator->oxygenIndicatorLevel + indicator->increaseSize;
    Log("2");

    PlayNamed(*this, "TapSound");
}

// Adds one tap's income, and nothing once the cash system reports that the game has ended.
void TapEvents::InHeritFromCashSystem() {
    if (cash && !cash->GameEnded()) cash->cash = cash->cash + cash->cashPerTap;
}

void TapEvents::DoneAnimate() {
    if (Animator* a = anim.get()) a->SetBool("scaleDown", false);
}

void TapEvents::HoldFingerTime() { timeBetweenTaps = timeBetweenTaps + FrameTime(); }

// Tests for equality, which cannot skip a milestone while playing because OnFrame adds at most one
// tap per frame. The coin is shown again on each frame that the count rests there.
void TapEvents::TapCountReward() {
    for (int i = 0; i < static_cast<int>(std::size(kMilestones)); ++i)
        if (tapCount == kMilestones[i]) ActiveCoinReward(i);
}

void TapEvents::ActiveCoinReward(int i) {
    if (!reward || i < 0 || static_cast<std::size_t>(i) >= reward->rewardCoins.size()) return;
    if (SceneObject* coin = reward->rewardCoins[static_cast<std::size_t>(i)].get()) coin->Show();
}

void TapEvents::TapObjects() {
    const Input& input = Touches();
    if (input.touchCount() < 1) return;
    const Touch& touch = input.GetTouch(0);
    point = cam ? cam->ScreenToWorld(touch.position).xy() : touch.position;

    auto hit = Raycast2D(scene(), point, touch.position);
    if (!hit) return;
    SceneObject& obj = hit->object();
    // Wood, stone and the building's fill react to the lift alone, so one touch counts once; a
    // building is remembered in any phase of the touch.
    const bool lifted = touch.phase == TouchPhase::Ended;
    if (obj.tag == "Tree" && lifted && stats) stats->woodCount += 1;
    if (obj.tag == "Stone" && lifted && stats) stats->stoneCount += 1;
    if (obj.tag == "Building") {
        tempBuilding = obj;
        if (lifted)
            if (SceneObject* front = obj.FindChild("Front"))
                if (auto* img = front->Get<Image>()) img->SetFillAmount(img->fillAmount() + 0.05f);
    }
}

}  // namespace regrow
