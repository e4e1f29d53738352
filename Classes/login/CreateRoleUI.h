// CreateRoleUI: role creation, shown instead of the main city when the account has no role yet.
// The player picks a figure (male or female), takes the proposed random name, draws another with
// the dice or types one, and starts; the name is checked and sent, and the main city follows once
// the server has made the role and sent the player's data.
#pragma once

#include "ui/UIForm2.h"

#include <string>

class UIImage2;
class UIInput2;

class CreateRoleUI : public UIForm2
{
public:
    enum Figure : int
    {
        kMale = 1,
        kFemale = 2,
    };
    // Results of login(): 0 sent.
    static constexpr int kNameBadLength = -1;
    static constexpr int kNameBadCharacter = -2;
    // Name length in bytes of UTF-8.
    static constexpr size_t kNameMinBytes = 4;
    static constexpr size_t kNameMaxBytes = 23;
    static constexpr int kInputMaxChars = 24;

    static CreateRoleUI* create() { return make<CreateRoleUI>(); }
    ~CreateRoleUI() override;

    bool init() override;

    // A new random name: a stylised one when the tick is set, else surname and given name for
    // the chosen figure.
    std::string getRandName() const;
    // The figures' tint, the portrait and the tick's picture.
    void refresh();

    void clickNan(_UIButton* sender, engine::ControlEvent event);
    void clickNv(_UIButton* sender, engine::ControlEvent event);
    void clickGou(_UIButton* sender, engine::ControlEvent event);
    void clickShaiZi(_UIButton* sender, engine::ControlEvent event);
    // The start button: checks the name, sends it, and says what was wrong with it.
    void login(_UIButton* sender, engine::ControlEvent event);
    // Back to the login form (no button leads here).
    void close(_UIButton* sender, engine::ControlEvent event);
    // Checks and sends a name; 0 sent, else kNameBadLength or kNameBadCharacter.
    int submit(const std::string& name);

    int onProc(int code, int a, long long b) override;

    int figure() const { return m_nFigure; }
    bool stylised() const { return m_bStylised; }
    UIInput2* nameInput() const { return m_pInput; }
    UIImage2* portrait() const { return m_pPortrait; }
    UIButton2* maleButton() const { return m_pMale; }
    UIButton2* femaleButton() const { return m_pFemale; }
    UIButton2* tickButton() const { return m_pTick; }

    // The surname of draw t: 0..443 the single surnames, 444..503 the compound ones.
    static std::string surname(int t);

private:
    UIButton2* m_pTick = nullptr;
    UIButton2* m_pMale = nullptr;
    UIButton2* m_pFemale = nullptr;
    UIImage2* m_pPortrait = nullptr;
    UIInput2* m_pInput = nullptr;
    int m_nFigure = kMale;
    bool m_bStylised = false;
};
