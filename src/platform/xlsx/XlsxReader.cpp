#include "XlsxReader.h"

#include <QFile>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

namespace xlsx {

namespace {

namespace ss = orcus::spreadsheet;

class OrcusStrings : public ss::iface::import_shared_strings {
public:
    std::vector<QString> list;
    QString segments;

    size_t append(std::string_view s) override
    {
        list.push_back(QString::fromUtf8(s.data(), qsizetype(s.size())));
        return list.size() - 1;
    }
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view s) override { segments += QString::fromUtf8(s.data(), qsizetype(s.size())); }
    size_t commit_segments() override
    {
        list.push_back(segments);
        segments.clear();
        return list.size() - 1;
    }
};

class OrcusSettings : public ss::iface::import_global_settings {
public:
    void set_origin_date(int, int, int) override {}
    void set_default_formula_grammar(ss::formula_grammar_t g) override { m_grammar = g; }
    ss::formula_grammar_t get_default_formula_grammar() const override { return m_grammar; }
    void set_character_set(orcus::character_set_t) override {}

private:
    ss::formula_grammar_t m_grammar = ss::formula_grammar_t::xlsx;
};

// Cell references of the sheet ("B3", "$B$3", "A1:C9"), all on the sheet
// being read.
class OrcusReferences : public ss::iface::import_reference_resolver {
public:
    ss::src_address_t resolve_address(std::string_view a) override
    {
        ss::src_address_t r{0, 0, 0};
        size_t i = 0;
        int col = 0, row = 0;
        for (; i < a.size() && (a[i] == '$' || (a[i] >= 'A' && a[i] <= 'Z') || (a[i] >= 'a' && a[i] <= 'z')); ++i)
            if (a[i] != '$')
                col = col * 26 + ((a[i] | 0x20) - 'a' + 1);
        for (; i < a.size(); ++i)
            if (a[i] >= '0' && a[i] <= '9')
                row = row * 10 + (a[i] - '0');
        r.column = std::max(col - 1, 0);
        r.row = std::max(row - 1, 0);
        return r;
    }
    ss::src_range_t resolve_range(std::string_view range) override
    {
        const size_t colon = range.find(':');
        const ss::src_address_t first = resolve_address(range.substr(0, colon));
        return {first, colon == std::string_view::npos ? first : resolve_address(range.substr(colon + 1))};
    }
};

class OrcusSheet : public ss::iface::import_sheet {
public:
    OrcusSheet(SheetValues* out, const OrcusStrings* strings) : m_out(out), m_strings(strings) {}

    void set_auto(ss::row_t r, ss::col_t c, std::string_view s) override
    {
        put(r, c, {CellValue::Text, QString::fromUtf8(s.data(), qsizetype(s.size()))});
    }
    void set_string(ss::row_t r, ss::col_t c, ss::string_id_t i) override
    {
        m_pending.push_back({r, c, i});
    }
    void set_value(ss::row_t r, ss::col_t c, double v) override
    {
        CellValue cell{CellValue::Number, QString::number(v, 'g', 15)};
        cell.number = v;
        put(r, c, cell);
    }
    void set_bool(ss::row_t r, ss::col_t c, bool v) override
    {
        CellValue cell{CellValue::Number, v ? QStringLiteral("1") : QStringLiteral("0")};
        cell.number = v ? 1 : 0;
        put(r, c, cell);
    }
    void set_date_time(ss::row_t r, ss::col_t c, int y, int mo, int d, int h, int mi, double s) override
    {
        CellValue cell{CellValue::DateTime};
        cell.dateTime = QDateTime(QDate(y, mo, d), QTime(h, mi, int(s)));
        cell.text = cell.dateTime.toString(Qt::ISODate);
        put(r, c, cell);
    }
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

    // Shared strings are complete only once the file is read.
    void resolve()
    {
        for (const Pending& p : m_pending)
            put(p.r, p.c, {CellValue::Text, p.i < m_strings->list.size() ? m_strings->list[p.i] : QString()});
        m_pending.clear();
    }

private:
    struct Pending {
        ss::row_t r;
        ss::col_t c;
        size_t i;
    };
    void put(ss::row_t r, ss::col_t c, const CellValue& v)
    {
        m_out->cells[{int(r), int(c)}] = v;
        m_out->rows = std::max(m_out->rows, int(r) + 1);
    }

    SheetValues* m_out;
    const OrcusStrings* m_strings;
    std::vector<Pending> m_pending;
};

class OrcusFactory : public ss::iface::import_factory {
public:
    explicit OrcusFactory(SheetValues* out) : m_out(out) {}

    ss::iface::import_global_settings* get_global_settings() override { return &m_settings; }
    ss::iface::import_shared_strings* get_shared_strings() override { return &m_strings; }
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override
    {
        return &m_references;
    }
    ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override
    {
        m_names.emplace_back(name);
        return sheet(index);
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override
    {
        for (size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == name)
                return sheet(ss::sheet_t(i));
        return nullptr;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override { return sheet(index); }
    void finalize() override {}

    void resolve()
    {
        if (m_first)
            m_first->resolve();
    }

private:
    // Only the first sheet keeps its cells; the others read into nothing.
    ss::iface::import_sheet* sheet(ss::sheet_t index)
    {
        if (index == 0) {
            if (!m_first)
                m_first = std::make_unique<OrcusSheet>(m_out, &m_strings);
            return m_first.get();
        }
        if (!m_rest)
            m_rest = std::make_unique<OrcusSheet>(&m_discard, &m_strings);
        return m_rest.get();
    }

    SheetValues* m_out;
    SheetValues m_discard;
    OrcusSettings m_settings;
    OrcusStrings m_strings;
    OrcusReferences m_references;
    std::unique_ptr<OrcusSheet> m_first, m_rest;
    std::vector<std::string> m_names;
};

} // namespace

const CellValue& SheetValues::at(int row, int col) const
{
    static const CellValue empty;
    const auto it = cells.find({row, col});
    return it == cells.end() ? empty : it->second;
}

bool ReadFirstSheet(const QString& path, SheetValues* out, QString* error)
{
    *out = {};
    try {
        OrcusFactory factory(out);
        orcus::orcus_xlsx reader(&factory);
        reader.read_file(QFile::encodeName(path).toStdString());
        factory.resolve();
    } catch (const std::exception& e) {
        *out = {};
        if (error)
            *error = QStringLiteral("The workbook could not be read: ") + QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

} // namespace xlsx
