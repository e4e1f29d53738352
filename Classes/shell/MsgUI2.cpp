/*
 * Holds a question together with the module operation it is about, and runs that operation only
 * when OK is pressed. setText() has to fill the box first: it stores the target, resets the tick
 * and picks the back that fits. OK hands the tick to the caller's flag, closes the box and shows
 * the tip for the result; Cancel just closes.
 */
#include "shell/MsgUI2.h"

#include "Module/Mod_Tips.h"
#include "engine/director.h"
#include "shell/GuideMgr.h"
#include "shell/UIMgr.h"
#include "ui/KTLabelFX.h"

namespace
{
constexpr engine::Color3 kTextColour{255, 255, 0};
const char* const kTickOff = "ui_main_sel.png";
const char* const kTickOn = "ui_main_selgou.png";
} // namespace

bool MsgUI2::init()
{
    if (!UIForm2::init()) return false;
    setBackImage("ui_main_msgback.png");
    centre();
    m_tick = addButton(nullptr, kTickOff, this, &MsgUI2::clickGou);
    m_tick->setPosition({215, 80});
    m_ok = addButton(nullptr, "ui_main_btn_ok.png", this, &MsgUI2::ok);
    m_ok->setPosition({60, 20});
    m_cancel = addButton(nullptr, "ui_main_btn_cancel.png", this, &MsgUI2::close);
    m_cancel->setPosition({200, 20});
    for (UIButton2* b : {m_tick, m_ok, m_cancel}) b->setAlwaysPressable(true);
    m_label = addLabel(nullptr, "", 18, engine::HAlign::Center, 280, 100, engine::VAlign::Center);
    m_label->setPosition({47, 88});
    m_label->setColor(kTextColour);
    setTouchPriority(-100);
    return true;
}

void MsgUI2::centre()
{
    engine::Size window = engine::Director::instance().designSize();
    setPosition({float((int(window.width) - getWidth()) / 2), float((int(window.height) - getHeight()) / 2)});
}

const std::string& MsgUI2::text() const
{
    return m_label->string();
}

// noAsk is kept as a pointer and written only by ok(), so the caller's flag must outlive the open
// box. Cancel leaves the flag as it was, even if the tick was set.
void MsgUI2::setText(const std::string& text, bool* noAsk, Module* module, Operation operation,
                     const std::string& tipsKey)
{
    m_noAsk = noAsk;
    m_module = module;
    m_operation = operation;
    m_tipsKey = tipsKey;
    m_label->setString(text);
    m_ticked = false;
    m_tick->reload(kTickOff);
    // The smaller back has no room for the tick.
    setBackImage(noAsk ? "ui_main_msgback.png" : "ui_main_back_msg.png");
    // The position depends on the size of the back, so it is worked out again after the picture
    // changes.
    centre();
    m_tick->setVisible(noAsk != nullptr);
    vrm::GuideMgr::getSingleton().clearLock();
}

// The operation's result picks the tip: a result of 2 shows the text stored for tipsKey and 2.
// Without a module or an operation nothing runs and no tip appears.
void MsgUI2::runAndTell(Module* module, Operation operation, const std::string& tipsKey)
{
    if (!module || !operation) return;
    int result = (module->*operation)();
    vrm::UIMgr::getSingleton().showMsg(Mod_Tips::getSingleton().GetValue(tipsKey, result));
}

void MsgUI2::clickGou(_UIButton*, engine::ControlEvent)
{
    m_ticked = !m_ticked;
    m_tick->reload(m_ticked ? kTickOn : kTickOff);
}

void MsgUI2::ok(_UIButton*, engine::ControlEvent)
{
    // Hiding may release the box, so self keeps it alive and the operation's parts are copied out
    // beforehand.
    engine::Ptr<MsgUI2> self(this);
    if (m_noAsk) *m_noAsk = m_ticked;
    Module* module = m_module;
    Operation operation = m_operation;
    std::string key = m_tipsKey;
    // Closed first: the tip's message box then sits alone on the layer.
    vrm::UIMgr::getSingleton().hideMsg2();
    runAndTell(module, operation, key);
}

void MsgUI2::close(_UIButton*, engine::ControlEvent)
{
    vrm::UIMgr::getSingleton().hideMsg2();
}
