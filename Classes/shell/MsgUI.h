// MsgUI: the message box. One line of yellow text with an OK button, or OK and Cancel for the
// box's own questions (sell, quit, ingot rank-up). Turns a (category, code) pair into its text.
// Its buttons work whatever the tutorial locks, and closing it leaves the lock as it found it.
// Code asks the UI manager for it rather than making one.
#pragma once

#include "shell/UIMgr.h"
#include "ui/UIForm2.h"

#include <string>
#include <vector>

class KTLabelFX;

// The equipment screen names the general and the piece an ingot rank-up is for.
class EquipChoice
{
public:
    virtual ~EquipChoice() = default;
    virtual int selectedGeneral() const = 0;
    virtual int selectedPiece() const = 0;
};

class MsgUI : public UIForm2
{
public:
    using MSG_INFO = vrm::UIMgr::MsgInfo;

    static MsgUI* create() { return make<MsgUI>(); }
    bool init() override;

    void showMsg(int category, int code);
    void showMsg(const std::string& text);
    void showMsgEx(int code, const std::vector<MSG_INFO>& list);
    void showMsg2(int kind, const std::string& text);

    // The text of a (category, code) pair; found is false when the table lacks the pair.
    static std::string categoryText(int category, int code, bool& found);

    void close(_UIButton* sender, engine::ControlEvent event);
    void ok(_UIButton* sender, engine::ControlEvent event);

    // The category of the last coded message or the kind of the last question; 0 at first.
    int kind() const { return m_kind; }
    const std::string& text() const;
    bool asking() const; // OK and Cancel shown
    UIButton2* okButton() const { return m_ok; }
    UIButton2* confirmButton() const { return m_confirm; }
    UIButton2* cancelButton() const { return m_cancel; }

    static constexpr int kTouchPriority = -128;

private:
    void prepare(bool asking);
    void rememberLock();
    void showRefusal(int category, int code);
    void closeBox();

    UIButton2* m_ok = nullptr;
    UIButton2* m_confirm = nullptr;
    UIButton2* m_cancel = nullptr;
    KTLabelFX* m_label = nullptr;
    int m_kind = 0;
    // The tutorial's lock when a message first filled the box, given back on close.
    engine::Weak<UIButton2> m_lockBefore;
    bool m_lockRemembered = false;
};
