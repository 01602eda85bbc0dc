#include "safe/algorithm_choice.h"

#include "suite/algorithms.h"
#include "suite/messages.h"
#include "suite/texts/safe.h"

namespace QEXPGUI {
namespace {

/// In the suite's order, in which the first is the default.
QStringList NamesOffered(std::string_view valueName, bool hybrid)
{
    QStringList names;
    for (const Algorithm algorithm : AlgorithmsFor(valueName))
        if (algorithm.IsHybrid() == hybrid)
            names << Qs(algorithm.Name());
    return names;
}

} // namespace

AlgorithmChoice::AlgorithmChoice(Form& form, const char* name, const char* pEncAlgRegKey, const char* pEncAlgRegNam)
    : m_form(form), m_section(TextOf(pEncAlgRegKey)), m_name(m_section.empty() ? "" : TextOf(pEncAlgRegNam))
{
    setObjectName(name);
    setToolTip(XLS_TXT_DEFENC_ALG);
    setAccessibleName(XLS_TXT_DEFENC_ALG);
    setEnabled(TKorvexReg::GetRegAccess(Hive::User) || form.Config().bMayManageSafes);
    OnChoose(this, [this] {
        if (TLSError::StdErrorMsg(m_form.Owner(), DoSaveEncAlg(), XLS_ERR_ALGORITHM_NOT_STORED) && onChoose)
            onChoose();
    });
}

bool AlgorithmChoice::DoListEncAlg(System system)
{
    return m_form.Operation("DoListEncAlg", [&] {
        clear();
        if (m_name.empty())
            return false;
        const QString stored =
            Qs(m_form.Read(TextSetting{Hive::User, m_section, m_name, Algorithm{.cipher = Cipher::Aes}.Name()}));
        QStringList texts = NamesOffered(m_name, system == System::Hybrid);
        if (texts.isEmpty())
            return false;

        const bool offered = texts.contains(stored, Qt::CaseInsensitive);
        const QString wanted = offered ? stored : texts.front();
        texts.sort(Qt::CaseInsensitive);
        addItems(texts);
        setCurrentIndex(findText(wanted, Qt::MatchFixedString));
        if (!offered)
            DoSaveEncAlg();
        return true;
    });
}

bool AlgorithmChoice::DoSaveEncAlg()
{
    return m_form.Operation("DoSaveEncAlg", [&] {
        return m_form.Write(TextSetting{Hive::User, m_section, m_name}, Chosen());
    });
}

std::string AlgorithmChoice::Stored() const
{
    return m_name.empty() ? "" : TKorvexReg::ZEZGetRegVal(m_form.Owner(), Hive::User, m_section, m_name).value_or("");
}

} // namespace QEXPGUI
