// MsgUI2: the confirmation dialog before a paid or irreversible action. Shows the question with OK
// and Cancel and, when the caller keeps a do-not-ask-again flag, a tick for it; OK runs the module
// operation and shows the tip for its result.
#pragma once

#include "ui/UIForm2.h"

#include <string>

class KTLabelFX;
class Module;

class MsgUI2 : public UIForm2
{
public:
    using Operation = int (Module::*)();

    static MsgUI2* create() { return make<MsgUI2>(); }
    bool init() override;

    void setText(const std::string& text, bool* noAsk, Module* module, Operation operation,
                 const std::string& tipsKey);

    // The result's tip (nothing for an empty one); the operation runs at once.
    static void runAndTell(Module* module, Operation operation, const std::string& tipsKey);

    void clickGou(_UIButton* sender, engine::ControlEvent event);
    void ok(_UIButton* sender, engine::ControlEvent event);
    void close(_UIButton* sender, engine::ControlEvent event);

    bool ticked() const { return m_ticked; }
    const std::string& text() const;
    UIButton2* okButton() const { return m_ok; }
    UIButton2* cancelButton() const { return m_cancel; }
    UIButton2* tickButton() const { return m_tick; }

private:
    void centre();

    UIButton2* m_ok = nullptr;
    UIButton2* m_cancel = nullptr;
    KTLabelFX* m_label = nullptr;
    UIButton2* m_tick = nullptr;
    bool* m_noAsk = nullptr;
    bool m_ticked = false;
    Module* m_module = nullptr;
    Operation m_operation = nullptr;
    std::string m_tipsKey;
};
