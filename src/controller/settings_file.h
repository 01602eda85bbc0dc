#pragma once

#include "qexpgui/certificate_records.h"
#include "suite/language.h"
#include "suite/registry.h"
#include "suite/xml.h"

#include <stdexcept>

namespace QEXPGUI {

// A record from a file is outside data. These terminate its texts, and refuse what cannot be mended.
bool MakeSound(TLSItem& item);
bool MakeSound(TLSCryptCert& certificate);
bool MakeSound(TLSDriveImage& drive);
bool MakeSound(TLSFTPAccess& access);

/// The settings file: values by their path below the root element, and lists of records.
class SettingsFile {
public:
    static constexpr char kRoot[] = "LS_XML_ADM_INFO";
    static constexpr std::size_t kLongestValue = 4096;

    /// Thrown for a list whose count no export can have written.
    struct Damaged : std::invalid_argument {
        using invalid_argument::invalid_argument;
    };

    /// "K" and the registry key in a form that is an element's name.
    static std::string ListName(std::string_view key) { return "K" + TxtToINI(key); }

    explicit SettingsFile(TLSOwner* owner) : m_xml(owner) { m_xml.New(kRoot); }

    bool Load(const fs::path& file) { return m_xml.Init(file); }
    bool Save(const fs::path& file) const { return m_xml.Write(file); }

    /// As it stands, blanks and all, and cut to `kLongestValue`: a value that no export writes is still not lost.
    std::optional<std::string> Get(std::string_view path) const;
    /// Whether `Get` cuts the value.
    bool IsCut(std::string_view path) const;
    /// The number that the value starts with.
    std::optional<int> GetNumber(std::string_view path) const;
    bool IsYes(std::string_view path) const { return ParseYes(GetTrimmed(path).value_or("")); }
    bool Put(std::string_view path, std::string_view text);

    /// 0 for a list that is absent.
    std::size_t Count(std::string_view list) const;
    bool PutCount(std::string_view list, std::size_t count);

    /// An entry of a list of names and values that does not fit its record is written whole beside it, and its
    /// record holds empty texts: a reader that knows no better gets no cut path, which would name another file.
    bool PutLongEntry(std::string_view list, std::size_t index, const RegItem& entry);
    std::optional<RegItem> GetLongEntry(std::string_view list, std::size_t index) const;

    /// Readable or not.
    bool HasRecord(std::string_view list, std::size_t index) const { return !GetPieces(list, index, 1).empty(); }

    template <class Record>
    std::optional<Record> GetRecord(std::string_view list, std::size_t index) const
    {
        auto record = INIToBin<Record>(GetPieces(list, index, 2 * sizeof(Record)));
        return record && MakeSound(*record) ? record : std::nullopt;
    }

    /// Empty when one of them is missing or unreadable.
    template <class Record>
    std::optional<std::vector<Record>> GetRecords(std::string_view list, std::size_t count) const
    {
        std::vector<Record> records;
        for (std::size_t index = 0; index < count; ++index) {
            const auto record = GetRecord<Record>(list, index);
            if (!record)
                return std::nullopt;
            records.push_back(*record);
        }
        return records;
    }

    template <class Record>
    bool PutRecord(std::string_view list, std::size_t index, const Record& record)
    {
        return PutPieces(list, index, BinToINI(record));
    }

    /// An empty list leaves no element. One list has its count elsewhere than its records.
    template <class Record>
    void PutRecords(std::string_view list, const std::vector<Record>& records, std::string_view countedAt = {})
    {
        if (!records.empty())
            PutCount(countedAt.empty() ? list : countedAt, records.size());
        for (std::size_t index = 0; index < records.size(); ++index)
            PutRecord(list, index, records[index]);
    }

private:
    std::optional<std::string> GetWhole(std::string_view path) const;
    /// Without the blanks around it, as numbers, flags and the pieces of records are read.
    std::optional<std::string> GetTrimmed(std::string_view path) const;

    // A record that is longer than a value may be is spread over the children N0, N1, ... of its element.
    std::string GetPieces(std::string_view list, std::size_t index, std::size_t length) const;
    bool PutPieces(std::string_view list, std::size_t index, std::string_view text);

    TXmlAPI m_xml;
};

} // namespace QEXPGUI
