// Every class of the game, in one list: controllers, content assets and records.
#include "register_game_types.h"

#include "ads/ad_helper.h"
#include "ads/ads_base.h"
#include "ads/ads_manager.h"
#include "core/audio_manager.h"
#include "core/data.h"
#include "core/game_manager.h"
#include "core/level.h"
#include "core/pause.h"
#include "core/root_gameobject.h"
#include "core/setting_bar.h"
#include "core/storage.h"
#include "core/win.h"
#include "levels/drag_drop.h"
#include "levels/level_10.h"
#include "levels/level_11.h"
#include "levels/level_12.h"
#include "levels/level_13.h"
#include "levels/level_14.h"
#include "levels/level_15.h"
#include "levels/level_16.h"
#include "levels/level_17.h"
#include "levels/level_18.h"
#include "levels/level_19.h"
#include "levels/level_20.h"
#include "levels/level_21.h"
#include "levels/level_22.h"
#include "levels/level_23.h"
#include "levels/level_24.h"
#include "levels/level_25.h"
#include "levels/level_26.h"
#include "levels/level_27.h"
#include "levels/level_28.h"
#include "levels/level_29.h"
#include "levels/level_30.h"
#include "levels/level_31.h"
#include "levels/level_32.h"
#include "levels/level_33.h"
#include "levels/level_34.h"
#include "levels/level_35.h"
#include "levels/level_36.h"
#include "levels/level_37.h"
#include "levels/level_38.h"
#include "levels/level_39.h"
#include "levels/level_40.h"
#include "levels/level_5.h"
#include "levels/level_6.h"
#include "levels/level_7.h"
#include "levels/level_8.h"
#include "levels/level_9.h"
#include "levels/level_check_col_to_win.h"
#include "levels/tap_to_win.h"
#include "platform/registry/classdb.h"
#include "progression/daily.h"
#include "progression/dong_thuyen.h"
#include "screens/back_key.h"
#include "screens/dev_aids.h"
#include "screens/home_screen.h"
#include "screens/level_btn.h"
#include "screens/level_grid.h"
#include "screens/splash_screen.h"
#include "screens/transion.h"
#include "settings/rate_popup.h"
#include "settings/setting.h"

namespace aha {

// Registers the game's types under string names, with one call each for records, content assets
// and controllers. Each string repeats the class name, but the compiler never compares the two, so
// renaming a class leaves its registered name as it was until the string is edited as well. A
// second template argument is the type's base, and that base has its own entry on an earlier line.
// A new class needs its header included above and a line here, below its base if it names one.
void RegisterGameTypes() {
    CaptureGameStatics();
    // content assets and their records
    RegisterRecord<TextLevel>("TextLevel");
    RegisterRecord<MstItemEntity>("MstItemEntity");
    // Data and MstItems go through RegisterAsset and the two types above through RegisterRecord,
    // so nothing in this group is registered as a controller.
    RegisterAsset<Data>("Data");
    RegisterAsset<MstItems>("MstItems");

    // game flow core
    RegisterController<GameManager>("GameManager");
    // Registered as a controller although Daily and DongThuyen call it through static functions
    // and hold no reference to it.
    RegisterController<Storage>("Storage");
    RegisterController<IdeaCount>("IdeaCount");
    RegisterController<DataGane>("DataGane");
    RegisterController<Level>("Level");
    RegisterController<RootGameobject>("RootGameobject");
    // Daily and DongThuyen do not look this type up directly: they find RootGameobject from their
    // own node and use its _audio, testing both for null.
    RegisterController<AudioManager>("AudioManager");
    RegisterController<Win>("Win");
    RegisterController<SettingBar>("SettingBar");
    RegisterController<Pause>("Pause");

    // front-end screens
    RegisterController<SplashScreen>("SplashScreen");
    RegisterController<HomeScreen>("HomeScreen");
    RegisterController<Transion>("Transion");
    RegisterController<IrisCurtain>("IrisCurtain");
    RegisterController<IdeaScr>("IdeaScr");
    RegisterController<LevelBtn>("LevelBtn");
    RegisterController<SelectLevel>("SelectLevel");
    RegisterController<RankIcon>("RankIcon");
    RegisterController<UiHide>("UiHide");
    RegisterController<BackKeyHandle>("BackKeyHandle");
    RegisterController<QuitPopup>("QuitPopup");
    RegisterController<Utils>("Utils");
    // Has to stay above FpsDisplay and AdTestPanel, which both name it as their base. They are the
    // only entries of this group with a base.
    RegisterController<DevToggle>("DevToggle");
    RegisterController<FpsDisplay, DevToggle>("FpsDisplay");
    RegisterController<AdTestPanel, DevToggle>("AdTestPanel");

    // side progression
    RegisterController<Daily>("Daily");
    RegisterController<DongThuyen>("DongThuyen");

    // settings and outside links
    RegisterController<Setting>("Setting");
    RegisterController<RatePopup>("RatePopup");

    // adverts: the service and the facade before the glue that refers to them
    RegisterController<AdsBase>("AdsBase");
    RegisterController<AdsManager>("AdsManager");
    RegisterController<AdHelper>("AdHelper");

    // level puzzles: the drag-and-drop family first, members name it as their base
    RegisterController<LevelDragDrop>("LevelDragDrop");
    RegisterController<LevelDragDrop_Lv5, LevelDragDrop>("LevelDragDrop_Lv5");
    // Stands between two members of the family without belonging to it: the second argument
    // decides that, not the place in the list.
    RegisterController<Level_TapGetItemToInventory>("Level_TapGetItemToInventory");
    RegisterController<LevelDragDrop_Lv6, LevelDragDrop>("LevelDragDrop_Lv6");
    RegisterController<LevelDragToMove_Lv7, LevelDragDrop>("LevelDragToMove_Lv7");
    RegisterController<LevelCollider_7>("LevelCollider_7");
    RegisterController<LevelSelect>("LevelSelect");
    RegisterController<LevelCheckColToWin>("LevelCheckColToWin");
    RegisterController<Level_8_ClickButton>("Level_8_ClickButton");
    // The class name does not show the drag-and-drop base, and the same goes for
    // Level_11_FastSlideDetect, Level_23_TapBird and Level_27_HPExchange. Take the second argument
    // from the class declaration rather than from the name.
    RegisterController<LevelHold_Lv9, LevelDragDrop>("LevelHold_Lv9");
    RegisterController<HoldGauge>("HoldGauge");
    RegisterController<Level_10_DragDrop, LevelDragDrop>("Level_10_DragDrop");
    RegisterController<Level_10_Shake>("Level_10_Shake");
    RegisterController<Level_11_FastSlideDetect, LevelDragDrop>("Level_11_FastSlideDetect");
    RegisterController<Level_12_Shake>("Level_12_Shake");
    RegisterController<Level_13_DragDrop, LevelDragDrop>("Level_13_DragDrop");
    // Three types carry the number 14, and this is the only one with the drag-and-drop base; the
    // two after it are registered without one.
    RegisterController<Level_14_DragDropAxisLimit, LevelDragDrop>("Level_14_DragDropAxisLimit");
    RegisterController<Level_14_ChickenCollider>("Level_14_ChickenCollider");
    RegisterController<Level_14_PlayerMove>("Level_14_PlayerMove");
    RegisterController<Level_15_TapOnly>("Level_15_TapOnly");
    RegisterController<Level_16_DragDrop, LevelDragDrop>("Level_16_DragDrop");
    RegisterController<Level_17_DragDrop, LevelDragDrop>("Level_17_DragDrop");
    RegisterController<Level_17_MultiTouch>("Level_17_MultiTouch");
    // The FlipDevice types of 18, 24 and 28 name no shared base here, nor do the Shake types of 10
    // and 12; each is registered on its own.
    RegisterController<Level_18_FlipDevice>("Level_18_FlipDevice");
    RegisterController<Level_18_Turtle>("Level_18_Turtle");
    RegisterController<Level_18_MoveAvoidCollider>("Level_18_MoveAvoidCollider");
    // Four types carry the number 19. Three stand here, while Level_19_DragMove comes further
    // down, after the base it needs.
    RegisterController<Level_19_ShootBird>("Level_19_ShootBird");
    RegisterController<Level_19_UpdateRock>("Level_19_UpdateRock");
    RegisterController<Level_19_DragDropAllFalse, LevelDragDrop>("Level_19_DragDropAllFalse");
    RegisterController<Level_20_DragDropAllFalse, LevelDragDrop>("Level_20_DragDropAllFalse");
    RegisterController<Level_20_TigerScale>("Level_20_TigerScale");
    RegisterController<Level_21_UpdateMove>("Level_21_UpdateMove");
    RegisterController<Level_21_DragDrop, LevelDragDrop>("Level_21_DragDrop");
    RegisterController<Level_22_Tap_DragDrop, LevelDragDrop>("Level_22_Tap_DragDrop");
    RegisterController<Level_23_TapBird, LevelDragDrop>("Level_23_TapBird");
    RegisterController<Level_23_BirdMove>("Level_23_BirdMove");
    RegisterController<Level_24_FlipDevice>("Level_24_FlipDevice");
    RegisterController<Level_24_CountEgg>("Level_24_CountEgg");
    RegisterController<Level_24_DragRock, LevelDragDrop>("Level_24_DragRock");
    RegisterController<Level_25_MoveDog, LevelDragDrop>("Level_25_MoveDog");
    RegisterController<Level_26_MoveDrag, LevelDragDrop>("Level_26_MoveDrag");
    RegisterController<Level_27_HPExchange, LevelDragDrop>("Level_27_HPExchange");
    RegisterController<Level_28_FlipDevice>("Level_28_FlipDevice");
    RegisterController<Level_29_TapDragDrop, LevelDragDrop>("Level_29_TapDragDrop");
    // Of the four entries numbered 30 only this one names a base, so the three below it do not
    // depend on its place.
    RegisterController<Level_30_TapDragDrop, LevelDragDrop>("Level_30_TapDragDrop");
    RegisterController<Level_30_DropPos>("Level_30_DropPos");
    RegisterController<Level_30_CheckColWolf>("Level_30_CheckColWolf");
    RegisterController<Level_30_CountDownBar>("Level_30_CountDownBar");
    RegisterController<Level_31_DragRope, LevelDragDrop>("Level_31_DragRope");
    RegisterController<Level_32_CheckZoom>("Level_32_CheckZoom");
    RegisterController<Level_32_DragDropAllFalseZoom, LevelDragDrop>("Level_32_DragDropAllFalseZoom");
    // Both a member of the family and a base in its turn, so it has to stay above
    // Level_19_DragMove.
    RegisterController<Level_33_DragDropWin, LevelDragDrop>("Level_33_DragDropWin");
    // Out of number order because of its base. The chain is three deep: LevelDragDrop,
    // Level_33_DragDropWin, then this type. Sorting the list by number would put it ahead of the
    // class it builds on.
    RegisterController<Level_19_DragMove, Level_33_DragDropWin>("Level_19_DragMove");
    RegisterController<Level_34_DragDropWin, LevelDragDrop>("Level_34_DragDropWin");
    RegisterController<Level_35_DragDropManyThing, LevelDragDrop>("Level_35_DragDropManyThing");
    RegisterController<Level_36_ScareCrowPumkin, LevelDragDrop>("Level_36_ScareCrowPumkin");
    RegisterController<Level_37_CheckInputField>("Level_37_CheckInputField");
    RegisterController<Level_38_DoubleGhost, LevelDragDrop>("Level_38_DoubleGhost");
    RegisterController<Level_39_KillGorrila, LevelDragDrop>("Level_39_KillGorrila");
    // The one entry for its number, and without a base, as with 12, 15, 28 and 37.
    RegisterController<Level_40_TAPFUKINEASY>("Level_40_TAPFUKINEASY");
}

}  // namespace aha
