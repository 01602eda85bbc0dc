#include "safe/window/applications_page.h"

#include "suite/logon.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/settings/safe.h"
#include "suite/texts/safe.h"
#include "suite/texts/sso.h"

namespace QEXPGUI {

ApplicationsPage::ApplicationsPage(SafeFrame& frame)
    : SafePage("tabApplications", frame), m_editor(new SSOApplicationEditor(m_prop.m_bHKLMWrite, false)),
      tbSSOAutolearning(NewToolButton("tbSSOAutolearning", {}, "tools-wizard")),
      tbSSORmvNewApp(NewToolButton("tbSSORmvNewApp", WithoutMnemonic(XLS_BTN_CREATE_RMVAPP), "list-remove"))
{
    ListView& list = *m_editor->lvSSOApplications;
    // A new application is added by picking its window.
    QToolButton* tbSSOAddNewApp = NewToolButton("tbSSOAddNewApp", WithoutMnemonic(XLS_BTN_CREATE_NEWAPP), "list-add");
    SetNotAvailable(tbSSOAddNewApp, XLS_TIP_NO_WINDOW_PICKING);
    Commanding(tbSSORmvNewApp, [&] { return m_prop.DoRmvSSOApplication(list, SignOnConfig::Safe, true) && Read(); });
    Commanding(tbSSOAutolearning, [this] { return ToggleAutoLearning() && Read(); });
    SetContent(Column(
        {NewToolStrip("toolStripApplications", Row({tbSSOAddNewApp, tbSSORmvNewApp, tbSSOAutolearning, Stretch})),
         {m_editor, 1}}));

    m_editor->onSelect = [&] { tbSSORmvNewApp->setEnabled(list.SelectedItem()); };
    OnKey(&list, Qt::Key_Delete, [this] { tbSSORmvNewApp->click(); });
}

bool ApplicationsPage::Read()
{
    ShowLearning();
    tbSSORmvNewApp->setEnabled(false);

    m_editor->Reset();
    m_listedSafe = TKorvexReg::ZEZGetKorvexSafe(m_prop.Owner());
    m_prop.DoReadSSOApplicationsFromReg(*m_editor->lvSSOApplications, SignOnConfig::Safe, true);
    return true;
}

void ApplicationsPage::ShowLearning()
{
    const bool learning = m_prop.Read(kSafeAutoLearning);
    const QString text =
        Qs(WithoutMnemonic(learning ? XLS_BTN_DEACTIVATE_AUTOLEARNING : XLS_BTN_ACTIVATE_AUTOLEARNING));
    tbSSOAutolearning->setText(text);
    tbSSOAutolearning->setAccessibleName(text);
    if (!TKorvexReg::IsCTRLServiceInstalled())
        return SetNotAvailable(tbSSOAutolearning, XLS_TIP_NO_AUTOLEARNING);
    tbSSOAutolearning->setToolTip(text);
    tbSSOAutolearning->setEnabled(!m_prop.m_bPortable && m_prop.m_bHKLMWrite && !TLSTools::IsRemoteSession());
}

bool ApplicationsPage::Save()
{
    TLSOwner* owner = m_prop.Owner();
    ClearLSError(owner);
    if (TKeyMgmt::ZEZWriteSafeConfig(owner, m_listedSafe, m_editor->Changed()))
        m_editor->MarkSaved();
    else
        return m_frame.AskDiscard() && Read();
    return true;
}

bool ApplicationsPage::ToggleAutoLearning()
{
    const auto learning = TKorvexReg::ZEZGetRegOpt(m_prop.Owner(), kSafeAutoLearning.hive, kSafeAutoLearning.section,
                                                   kSafeAutoLearning.name);
    return m_prop.Write(kSafeAutoLearning, !learning.value_or(false)) && learning.has_value();
}

} // namespace QEXPGUI
