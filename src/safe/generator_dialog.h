#pragma once

#include "look/form.h"
#include "suite/passwords.h"

#include <QProgressBar>

namespace QEXPGUI {

/// Makes a random password while the user moves the mouse, and offers it.
class GUIDlgKeyGenerator : public Form {
public:
    /// `pPassword` holds at least 257 bytes. `*pbAbort` tells that no password was taken.
    GUIDlgKeyGenerator(TLSOwner* pLSOwner, char* pPassword, bool* pbAbort);

private:
    enum class Stage { Idle, Generating, Complete };

    QLayout* BuildChoices();
    QLayout* BuildStrength();
    QLayout* BuildPad();

    void OnMouseMove(QPoint position);
    void TakeStep(QPoint position);
    void OnTick();
    void DoCreatePassword();
    void DoReset();
    /// Moves on to Stage::Complete once the password is long enough, and shows the state.
    void Update();
    void DoShowSicherheit();

    void OnClosed() override;

    char* const m_pResultPwd;
    bool* const m_pAbort;
    GeneratorSettings m_settings;
    Stage m_stage = Stage::Idle;
    Secret m_password;
    bool m_bTmrValid = false; ///< The timer permits the next position.
    QPoint m_lastPosition;

    std::vector<std::pair<QCheckBox*, bool*>> m_classBoxes;
    QCheckBox* const cboxAlle;
    QComboBox* const cmbAnzahl = New<QComboBox>("cmbAnzahl");
    QProgressBar* const pbSicherheit = New<QProgressBar>("pbSicherheit");
    QProgressBar* const pbGenerierung = New<QProgressBar>("pbGenerierung");
    QLabel* const imgPassGen = New<QLabel>("imgPassGen");
    QLabel* const lblKeyGenInfo;
    QPushButton* const btnCreatPwd;
    Timer tmrKeyGenerator{200ms, [this] { OnTick(); }};
};

} // namespace QEXPGUI
