// Column-list helpers shared by the year schema's parts.
#include "SchemaParts.h"

#include <list>
#include <string>

namespace schema::parts {

using T = ColType;

std::vector<Col> operator+(std::vector<Col> a, const std::vector<Col>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The GST rate slots of the older bill tables: slot n keeps vaton<n>
// (taxable amount), vatp<n> and avatp<n> (the two percentages) and vata<n>
// and avata<n> (the two tax amounts).
std::vector<Col> taxSlots(int count)
{
    static std::list<std::string> names; // the column names must outlive the tables
    auto name = [](const char* stem, int n) { return names.emplace_back(stem + std::to_string(n)).c_str(); };
    std::vector<Col> c;
    for (int n = 1; n <= count; ++n) {
        c.push_back({name("vaton", n), T::Money});
        c.push_back({name("vatp", n), T::Rate});
        c.push_back({name("vata", n), T::Money});
        c.push_back({name("avatp", n), T::Rate});
        c.push_back({name("avata", n), T::Money});
    }
    return c;
}

Table nameList(const char* name) { return {name, {{"Name", T::Text, 50}}, {}, {}}; }

} // namespace schema::parts
