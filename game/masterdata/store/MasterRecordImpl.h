#pragma once
// The shared implementation of the master record family, for the record classes' .cpp files only. A
// record class lists its fields once, in column order, in a static Fields() (property name and member);
// its SELECT_STMT names the same columns. From that list this header builds the reading of a row (the
// record's column constructor called with each column read by its value type), LoadFromPK, the lazy
// LoadAll, CacheAll and ToString.
//
//   auto MConstant::Fields() { return std::make_tuple(Field{"Id", &MConstant::id_}, ...); }
//   MConstant* MConstant::LoadFromPK(String* id) { return Table<MConstant>::LoadFromPKBound("id", id); }
#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/NumberFormat.h"

namespace Vantor::Model::Orvels::family {

// One property of a record: its name (for ToString) and its member.
template <class T, class V>
struct Field {
    const char* property;
    V T::*member;
};
// Spelled out: clang 14 deduces no template arguments for aggregates.
template <class T, class V>
Field(const char*, V T::*) -> Field<T, V>;

template <class V>
struct Column;
template <>
struct Column<int32_t> {
    static int32_t Read(Sqlite* row, int32_t i) { return row->GetInt32(i); }
    static void Append(std::u16string& out, int32_t v) { managed::corlib::AppendInt32(out, v); }
};
template <>
struct Column<managed::Nullable<int32_t>> {
    static managed::Nullable<int32_t> Read(Sqlite* row, int32_t i) { return row->GetNullableInt32(i); }
    static void Append(std::u16string& out, const managed::Nullable<int32_t>& v) {
        if (v.hasValue) managed::corlib::AppendInt32(out, v.value);
    }
};
template <>
struct Column<double> {
    static double Read(Sqlite* row, int32_t i) { return row->GetDouble(i); }
    static void Append(std::u16string& out, double v) { managed::corlib::AppendDouble(out, v); }
};
template <>
struct Column<managed::Nullable<double>> {
    static managed::Nullable<double> Read(Sqlite* row, int32_t i) { return row->GetNullableDouble(i); }
    static void Append(std::u16string& out, const managed::Nullable<double>& v) {
        if (v.hasValue) managed::corlib::AppendDouble(out, v.value);
    }
};
template <>
struct Column<System::String*> {
    static System::String* Read(Sqlite* row, int32_t i) { return row->GetString(i); }
    static void Append(std::u16string& out, System::String* v) {
        if (v != nullptr) out.append(v->View());
    }
};
template <>
struct Column<managed::Array<uint8_t>*> {
    static managed::Array<uint8_t>* Read(Sqlite* row, int32_t i) { return row->GetByteArray(i); }
    static void Append(std::u16string& out, managed::Array<uint8_t>* v) {
        if (v != nullptr) out.append(u"System.Byte[]");
    }
};

template <class T>
class Table {
  public:
    using StringList = System::Collections::Generic::List<System::String*>;

    // SELECT_STMT alone for an empty condition, else with " WHERE " and the condition.
    static std::string Query(std::string_view whereClause) {
        std::string query(T::SELECT_STMT);
        if (!whereClause.empty()) {
            query += " WHERE ";
            query += whereClause;
        }
        return query;
    }

    // The record of the current row: the column constructor over each column read by its type.
    static System::Object* ReadRow(Sqlite* row) {
        return ReadRowWith(row, std::make_index_sequence<std::tuple_size_v<decltype(T::Fields())>>());
    }

    // The first row of the query, or null; the client is closed on every way out.
    static T* LoadFirst(std::string_view query, StringList* parameters) {
        auto* client = managed::New<Database::MasterSqliteClient>(query, parameters);
        Database::MasterSqliteClient::Scope scope(client);
        if (!client->get_IsStatementInRow()) return nullptr;
        return static_cast<T*>(ReadRow(client));
    }
    // An integer key written into the condition ("id=7").
    static T* LoadFromPK(const char* column, int32_t key) {
        std::string clause(column);
        clause += '=';
        clause += std::to_string(key);
        return LoadFirst(Query(clause), nullptr);
    }
    // A text key bound as a parameter ("dictkey=?").
    static T* LoadFromPKBound(const char* column, System::String* key) {
        std::string clause(column);
        clause += "=?";
        auto* parameters = managed::New<StringList>();
        parameters->Add(key);
        return LoadFirst(Query(clause), parameters);
    }

    // The first row whose column equals the value, bound as a parameter.
    static T* LoadWhereEquals(const char* column, System::String* value) {
        std::string clause(column);
        clause += "=?";
        auto* parameters = managed::New<StringList>();
        parameters->Add(value);
        return LoadFirst(Query(clause), parameters);
    }

    // The rows whose column is one of the values (repeats dropped, the first kept), one bound parameter
    // per value, in SQLite's order; no query for no values. Long lists go in batches below SQLite's
    // parameter limit.
    static System::Collections::Generic::List<T*>* LoadWhereIn(const char* column, StringList* values) {
        auto* records = managed::New<System::Collections::Generic::List<T*>>();
        if (values == nullptr) return records;
        auto* distinct = managed::New<StringList>();
        auto* seen = managed::New<System::Collections::Generic::HashSet<System::String*>>();
        for (int32_t i = 0; i < values->Count(); ++i) {
            System::String* value = values->get_Item(i);
            if (value != nullptr && seen->Add(value)) distinct->Add(value);
        }
        constexpr int32_t kBatch = 500;
        for (int32_t start = 0; start < distinct->Count(); start += kBatch) {
            const int32_t count = std::min(kBatch, distinct->Count() - start);
            std::string clause(column);
            clause += " IN (";
            auto* parameters = managed::New<StringList>(count);
            for (int32_t i = 0; i < count; ++i) {
                clause += i == 0 ? "?" : ", ?";
                parameters->Add(distinct->get_Item(start + i));
            }
            clause += ')';
            managed::ForEach<T*>(LoadAll(std::string_view(clause), parameters)->GetEnumerator(),
                                 [records](T* record) { records->Add(record); });
        }
        return records;
    }

    static MasterRecordSequence* LoadAll(std::string_view whereClause, StringList* parameters = nullptr) {
        return managed::New<MasterRecordSequence>(Query(whereClause), parameters, &ReadRow);
    }
    static MasterRecordSequence* LoadAll(System::String* whereClause, StringList* parameters = nullptr) {
        const std::string where = whereClause != nullptr ? whereClause->ToUTF8() : std::string();
        return LoadAll(std::string_view(where), parameters);
    }

    static System::Collections::Generic::List<T*>* ToList(MasterRecordSequence* sequence) {
        auto* list = managed::New<System::Collections::Generic::List<T*>>();
        managed::ForEach<T*>(sequence->GetEnumerator(), [list](T* record) { list->Add(record); });
        return list;
    }

    // The whole table into T's cache under keyOf(record), in table order; a repeated key fails before
    // anything is stored.
    // The row that breaks the key is said once, by table, row and key column (the first of the query).
    template <class KeyOf>
    static RecordCache* CacheAll(KeyOf keyOf, int32_t limit) {
        auto* data = managed::New<RecordCache>();
        int32_t row = 0;
        managed::ForEach<T*>(LoadAll(std::string_view())->GetEnumerator(), [data, &keyOf, &row](T* record) {
            ++row;
            System::String* key = keyOf(record);
            if (key == nullptr || data->ContainsKey(key)) ReportBrokenKey(T::SELECT_STMT, row, key);
            data->Add(key, record);
        });
        return BaseMasterData::SetCache<T>(data, limit);
    }

    // "Name(Prop=value,Prop=value,)": absent texts and values are written as nothing.
    static System::String* ToString(const T* record) {
        std::u16string text;
        const char* name = T::kManagedName;
        while (*name) text.push_back(char16_t(*name++));
        text.push_back(u'(');
        std::apply([&](const auto&... field) { (AppendField(text, field.property, record->*(field.member)), ...); },
                   T::Fields());
        text.push_back(u')');
        return System::String::NewUtf16(text);
    }

  private:
    template <size_t... I>
    static System::Object* ReadRowWith(Sqlite* row, std::index_sequence<I...>) {
        using Fields = decltype(T::Fields());
        // A SELECT_STMT that names other columns than the fields would read the wrong values silently.
        if (row->ColumnCount() != int32_t(sizeof...(I))) {
            managed::ThrowNew<System::InvalidOperationException>(
                "%s reads %d columns, its query gives %d", T::kManagedName, int(sizeof...(I)), row->ColumnCount());
        }
        return managed::New<T>(Column<FieldValue<std::tuple_element_t<I, Fields>>>::Read(row, int32_t(I))...);
    }
    template <class F>
    struct FieldValueOf;
    template <class R, class V>
    struct FieldValueOf<Field<R, V>> {
        using type = V;
    };
    template <class F>
    using FieldValue = typename FieldValueOf<F>::type;

    template <class V>
    static void AppendField(std::u16string& text, const char* property, const V& value) {
        while (*property) text.push_back(char16_t(*property++));
        text.push_back(u'=');
        Column<V>::Append(text, value);
        text.push_back(u',');
    }
};

}  // namespace Vantor::Model::Orvels::family
