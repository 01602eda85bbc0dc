#include "safe/algorithm_choice.h"

#include "suite/messages.h"

namespace QEXPGUI {
namespace {

enum Traits : unsigned { kSymmetric = 1, kHybrid = 2, kChained = 4, k4Eye = 8 };

struct Offered {
    const char* text;
    unsigned traits;
};

// The first of each system is its default.
constexpr Offered kAlgorithms[] = {
    {"SYMM - AES (256 bit)", kSymmetric},
    {"SYMM - AES - CBC (256 bit)", kSymmetric | kChained},
    {"SYMM - AES - CFB (256 bit)", kSymmetric | kChained},
    {"SYMM - BlowFish (448 bit)", kSymmetric},
    {"SYMM - AES (256 bit) & BlowFish (448 bit)", kSymmetric},
    {"SYMM - BlowFish (448 bit) 4Eye-System", kSymmetric | k4Eye},
    {"SYMM - AES (256 bit) 4Eye-System", kSymmetric | k4Eye},
    {"SYMM - AES (256 bit) & BlowFish (448 bit) 4Eye-System", kSymmetric | k4Eye},
    {"HYBRID - AES (256 bit)", kHybrid},
    {"HYBRID - AES - CBC (256 bit)", kHybrid | kChained},
    {"HYBRID - AES - CFB (256 bit)", kHybrid | kChained},
    {"HYBRID - BlowFish (448 bit)", kHybrid},
    {"HYBRID - AES (256 bit) & BlowFish (448 bit)", kHybrid},
};

/// For each value name, the traits that its algorithms may have.
constexpr Offered kObjects[] = {
    {"ENC_ALG_FILE", kSymmetric | kChained | k4Eye},
    {"ENC_ALG_ROVIZEROR", kSymmetric | kChained | k4Eye},
    {"ENC_ALG_QUARVEL", kSymmetric | kHybrid | kChained | k4Eye},
    {"ENC_ALG_KEYSAFE", kSymmetric | kHybrid | kChained | k4Eye},
    {"ENC_ALG_SHAREDDRIVE", kSymmetric | kHybrid | kChained | k4Eye},
    {"ENC_ALG_CRYPTDRIVE", kSymmetric | kHybrid | k4Eye},
    {"ENC_ALG_SSO", kSymmetric | kHybrid | kChained},
    {"ENC_ALG_LOGON", kHybrid | kChained},
};

QStringList AlgorithmsFor(std::string_view valueName, unsigned system)
{
    QStringList texts;
    for (const Offered& object : kObjects)
        for (const Offered& algorithm : kAlgorithms)
            if (EqualsNoCase(object.text, valueName) && (algorithm.traits & system) &&
                !(algorithm.traits & ~object.traits))
                texts << algorithm.text;
    return texts;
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
        if (TLSError::StdErrorMsg(m_form.Owner(), DoSaveEncAlg(), "The algorithm could not be stored.") && onChoose)
            onChoose();
    });
}

bool AlgorithmChoice::DoListEncAlg(System system)
{
    return m_form.Operation("DoListEncAlg", [&] {
        clear();
        if (m_name.empty())
            return false;
        const QString stored = Qs(m_form.Read(TextSetting{Hive::User, m_section, m_name, kAlgorithms[0].text}));
        QStringList texts = AlgorithmsFor(m_name, system == System::Hybrid ? kHybrid : kSymmetric);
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
