/*
 * Maps the code of an operation to the texts, the animation and the details setting of its gauge.
 * The worker's Describe asks here when a gauge opens and copies the answer into the record that it
 * then reports. A code without an entry yields nothing; the worker then fills in a fallback look
 * and lets the opening fail.
 */
#include "progress/operations.h"

#include "suite/texts/common.h"

namespace QEXPGUI {
namespace {

using namespace suite;
using enum GaugeLook::Details;

// Leaves the animation that the caller has put into the record, where Animation::None would
// overwrite it.
constexpr auto kKept = std::nullopt;

// One row a code: title, text when done, animation, and whether details are shown. A row without
// the fourth value gets AsPassed, so the caller's showDetails decides; kGaugeCopy says Yes and
// overrides a false one, but the record's own flag and the user's setting can still turn details
// off.
constexpr std::pair<GaugeCode, GaugeLook> kOperations[] = {
    {kGaugeZip, {XLS_INFO_ZIP, XLS_TXT_ZIP_READY, Animation::None}},
    {kGaugeUnzip, {XLS_INFO_UNZIP, XLS_TXT_SEL_FILES_UNZIP, Animation::None}},
    {kGaugeUnzipSelection, {XLS_INFO_UNZIP, XLS_TXT_SEL_FILES_UNZIP, Animation::None}},
    {kGaugeUnzipAnimated, {XLS_INFO_UNZIP, XLS_TXT_SEL_FILES_UNZIP, Animation::Work}},
    {kGaugeRead, {XLS_INFO_READ, XLS_INFO_READ, Animation::None}},
    {kGaugeReadFolder, {XLS_INFO_READ, XLS_INFO_READ, Animation::None}},
    {kGaugeReadSafe, {XLS_INFO_READ, XLS_INFO_READ, Animation::None}},
    {kGaugeMove, {XLS_INFO_MOVE, XLS_TXT_COPY_READY, Animation::Work, Yes}},
    {kGaugeCount, {XLS_INFO_CNT, XLS_TXT_CNT_READY, Animation::Work}},
    {kGaugeCountFiles, {XLS_INFO_CNT, XLS_TXT_CNT_READY, Animation::Work}},
    {kGaugeDelete, {XLS_INFO_SEL_FILES, XLS_TXT_DEL_READY, Animation::None, Yes}},
    {kGaugeInit, {XLS_INFO_INIT, XLS_TXT_INIT_READY, Animation::Work}},
    {kGaugeCopy, {XLS_INFO_COPY, XLS_TXT_COPY_READY, Animation::Work, Yes}},
    {kGaugeEncrypt, {XLS_INFO_ENC, XLS_TXT_ENC_READY, Animation::None, Yes}},
    {kGaugeDecrypt, {XLS_INFO_DEC, XLS_TXT_DEC_READY, Animation::None, Yes}},
    {kGaugeProgramUpdate, {XLS_INFO_PROGRAMUPDATE, XLS_INFO_PROGRAMUPDATE, Animation::Work}},
    {kGaugeSave, {XLS_INFO_SAFE, XLS_INFO_SAFE, Animation::None}},
    {kGaugeFormatDrive, {XLS_INFO_FORMAT_DRIVE, XLS_TXT_DRIVE_FORMATED, Animation::Work}},
    {kGaugeInitLdap, {XLS_INFO_INIT_LDAPSERVER, XLS_INFO_INIT_LDAPSERVER, Animation::Encrypt}},
    {kGaugeReadLdap, {XLS_INFO_READ_LDAPCERT, XLS_INFO_READ_LDAPCERT, Animation::None}},
    {kGaugeReadCertificates, {XLS_INFO_READ_CERT_DB, XLS_INFO_READ_CERT_DB, Animation::None}},
    {kGaugeOpenMail, {XLS_INFO_DO_OPEN_EMAIL, XLS_INFO_DO_OPEN_EMAIL, Animation::None}},
    {kGaugeProcess, {XLS_INFO_PROCESS_DATA, XLS_INFO_PROCESS_DATA, Animation::Work}},
    {kGaugeSignAndEncrypt, {XLS_INFO_SME, XLS_TXT_SME_READY, Animation::None}},
    {kGaugeDecryptAndVerify, {XLS_INFO_SMEFOR, XLS_TXT_SMEFOR_READY, Animation::None}},
    {kGaugeWipeTracks, {XLS_INFO_DEL_INTERNETTRACE, XLS_TXT_INTERNETTRACKS_REMOVED, kKept, Yes}},
    {kGaugeChangePassword, {XLS_INFO_CHANGE_PW, XLS_TXT_PW_CHANGED, kKept}},
    {kGaugeConvert, {XLS_INFO_CONVERT, XLS_TXT_CONCERT, kKept}},
    {kGaugeConvertFiles, {XLS_INFO_CONVERT, XLS_TXT_CONCERT, Animation::None, Yes}},
    {kGaugeWipeFiles, {XLS_INFO_WIPE_DATA, XLS_TXT_WIPED_DATA, Animation::Encrypt, Yes}},
    {kGaugeRemoveFiles, {XLS_INFO_REMOVE_DATA, XLS_TXT_REMOVE_DATA, Animation::Encrypt, Yes}},
    {kGaugeWrongPassword, {XLS_INFO_WRONG_PW_WAIT, XLS_INFO_WRONG_PW_WAIT, Animation::None, No}},
    {kGaugeWipeDrives, {XLS_INFO_WIPE_DRIVES, XLS_TXT_DRIVE_WIPED, kKept, Yes}},
    {kGaugeUpdate, {XLS_INFO_UPDATE, XLS_TXT_UPDATE_READY, Animation::Encrypt, No}},
    {kGaugeWait, {XLS_INFO_PROCESS_DATA, XLS_INFO_PROCESS_DATA, kKept}},
};

} // namespace

std::optional<GaugeLook> LookOfOperation(DWORD code)
{
    // The search runs from the top and the first match wins, so a second row with the same code
    // would have no effect.
    for (const auto& [known, look] : kOperations)
        if (known == code)
            return look;
    return std::nullopt;
}

} // namespace QEXPGUI
