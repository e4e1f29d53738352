// The screens of the game scene layer, one row per screen class, in slot order:
// X(class, show operation, hide operation). A screen's English name stands beside it.
#pragma once

#define KV_GAME_SCREENS(X)                                                                                   \
    X(MainUI, showMainUI, hideMainUI)                                     /* the main city */                \
    X(MapUI, showMapUI, hideMapUI)                                        /* the campaign map */             \
    X(StageUI, showStageUI, hideStageUI)                                  /* the stage popup */              \
    X(ZhenUI, showZhenUI, hideZhenUI)                                     /* formation */                    \
    X(BagUI, showBagUI, hideBagUI)                                        /* bag */                          \
    X(HeroUI, showHeroUI, hideHeroUI)                                     /* generals */                     \
    X(HunUI, showHunUI, hideHunUI)                                        /* souls */                        \
    X(EquUI, showEquUI, hideEquUI)                                        /* equipment */                    \
    X(BingZhongUI, showBingZhongUI, hideBingZhongUI)                      /* troop kinds */                  \
    X(ZhaoMuUI, showZhaoMuUI, hideZhaoMuUI)                               /* recruiting */                   \
    X(ShopUI, showShopUI, hideShopUI)                                     /* shop */                         \
    X(MsgUI_Chongzhi, showMsgUI_chongzhi, hideMsgUI_chongzhi)             /* recharge prompt */              \
    X(MsgUI_BuyNums, showMsgUI_buynums, hideMsgUI_buynums)                /* purchase quantity */            \
    X(MianjuUI, showMianjuUI, hideMianjuUI)                               /* masks */                        \
    X(JingJiUI, showJingJiUI, hideJingJiUI)                               /* arena */                        \
    X(TzslUI, showTzslUI, hideTzslUI)                                     /* task board */                   \
    X(DuiHuaUI, showDuiHuaUI, hideDuiHuaUI)                               /* story dialogue */               \
    X(ZhanBuUI, showZhanBuUI, hideZhanBuUI)                               /* divination */                   \
    X(JingYingFbUI, showJingYingFbUI, hideJingYingFbUI)                   /* elite instances */              \
    X(SaoDangUI, showSaoDangUI, hideSaoDangUI)                            /* sweep */                        \
    X(SaoDangJyfbUI, showSaoDangJyfbUI, hideSaoDangJyfbUI)                /* elite sweep */                  \
    X(SaoDangLstUI, showSaoDangLstUI, hideSaoDangLstUI)                   /* sweep rounds */                 \
    X(MsgUI, showMsgUI, hideMsgUI)                                        /* message box */                  \
    X(XwxcUI, showXwxcUI, hideXwxcUI)                                     /* meals */                        \
    X(XunBaoUI, showXunBaoUI, hideXunBaoUI)                               /* treasure hunt */                \
    X(HuoDongUI, showHuoDongUI, hideHuoDongUI)                            /* activity hub */                 \
    X(XueZhanLuoYangUI, showXueZhanLuoYangUI, hideXueZhanLuoYangUI)       /* stage climbing */               \
    X(TaiZuNiXiUI, showTaiZuNiXiUI, hideTaiZuNiXiUI)                      /* world boss */                   \
    X(CgcfUI, showCgcfUI, hideCgcfUI)                                     /* blessing box */                 \
    X(ChatUI, showChatUI, hideChatUI)                                     /* chat */                         \
    X(FriendUI, showFriendUI, hideFriendUI)                               /* friends */                      \
    X(AddFriendUI, showAddFriendUI, hideAddFriendUI)                      /* add a friend */                 \
    X(ResultXZLYUI, showResultXZLYUI, hideResultXZLYUI)                   /* stage-climbing award */         \
    X(CreateRoleUI, showCreateRoleUI, hideCreateRoleUI)                   /* role creation */                \
    X(LoginUI, showLoginUI, hideLoginUI)                                  /* login */                        \
    X(VorzUI, showVorzUI, hideVorzUI)                                     /* wave survival */                \
    X(MailUI, showMailUI, hideMailUI)                                     /* mail */                         \
    X(HuoDeWuJiangUI, showHuoDeWuJiangUI, hideHuoDeWuJiangUI)             /* new general popup */            \
    X(ZaiXianJiangLiUI, showZaiXianJiangLiUI, hideZaiXianJiangLiUI)       /* online reward */                \
    X(ShouChongUI, showShouChongUI, hideShouChongUI)                      /* first recharge */               \
    X(MsgUI2, showMsgUI2, hideMsgUI2)                                     /* confirmation */                 \
    X(VipUI, showVipUI, hideVipUI)                                        /* VIP */                          \
    X(KfhdUI, showKfhdUI, hideKfhdUI)                                     /* server-opening events */        \
    X(XunbaoAward, showXunbaoAwardUI, hideXunbaoAwardUI)                  /* treasure-hunt awards */         \
    X(BaseUI, showBaseUI, hideBaseUI)                                     /* status panel */                 \
    X(JingYingFB_stageUI, showJingYingFB_stageUI, hideJingYingFB_stageUI) /* elite stage popup */            \
    X(Menu1UI, showMenu1UI, hideMenu1UI)                                  /* player popup */                 \
    X(ZXHUI, showZXHUI, hideZXHUI)                                        /* seven-day login */
