#pragma once
// The property-list value model the shell's dictionaries use: notification user info, launch
// options, remote-notification payloads and the bundle's Info.plist. A value is null, a boolean, an
// integer, a real, a text, bytes, a list or a dictionary with text keys (kept sorted by key).
// Info.plist files are the XML property-list form, read with pugixml.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ios {

class PlistValue {
  public:
    enum class Kind : uint8_t { Null, Boolean, Integer, Real, String, Data, Array, Dictionary };
    typedef std::vector<PlistValue> Array;
    typedef std::map<std::string, PlistValue> Dictionary;

    PlistValue() = default;
    static PlistValue Boolean(bool value);
    static PlistValue Integer(int64_t value);
    static PlistValue Real(double value);
    static PlistValue String(std::string value);
    static PlistValue Data(std::vector<uint8_t> bytes);
    static PlistValue MakeArray();
    static PlistValue MakeDictionary();

    Kind GetKind() const { return m_Kind; }
    bool IsNull() const { return m_Kind == Kind::Null; }
    bool IsString() const { return m_Kind == Kind::String; }
    bool IsDictionary() const { return m_Kind == Kind::Dictionary; }
    bool IsNumber() const { return m_Kind == Kind::Integer || m_Kind == Kind::Real || m_Kind == Kind::Boolean; }

    bool AsBool() const;  // numbers: not zero; "YES"/"true"/digits other than 0 for texts
    int64_t AsInteger() const;
    double AsReal() const;
    const std::string& AsString() const { return m_Text; }  // empty unless a text
    const std::vector<uint8_t>& AsData() const { return m_Bytes; }

    // Lists.
    size_t Count() const;                      // items of a list, entries of a dictionary, else 0
    const PlistValue& At(size_t index) const;  // null beyond the end
    void Append(PlistValue value);             // makes a null value a list first

    // Dictionaries; a missing key reads as a shared null value.
    const PlistValue& Get(const std::string& key) const;
    bool Has(const std::string& key) const;
    void Set(const std::string& key, PlistValue value);  // makes a null value a dictionary first
    void Remove(const std::string& key);
    const Dictionary& Entries() const;

    bool operator==(const PlistValue& other) const;

  private:
    Kind m_Kind = Kind::Null;
    int64_t m_Integer = 0;
    double m_Real = 0;
    std::string m_Text;
    std::vector<uint8_t> m_Bytes;
    std::shared_ptr<Array> m_Array;
    std::shared_ptr<Dictionary> m_Dictionary;
};

// Reads the XML property-list form. Untrusted: nesting deeper than 64 levels, a key without a value,
// an unknown element or more than 1 MiB of text refuse the document (false, error set, out null).
bool ReadPlistXML(const std::string& text, PlistValue& out, std::string* error = nullptr);
bool ReadPlistFile(const std::string& path, PlistValue& out, std::string* error = nullptr);
// Writes the XML form (texts escaped).
std::string WritePlistXML(const PlistValue& value);

}  // namespace ios
