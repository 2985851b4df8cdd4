#include "RowTexts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Block: count (16 bits), flags (8: wide, pooled), offset width (8: 1, 2 or 4 bytes,
// as the row's length needs), then `count` end offsets in characters, padded
// to an even size for UTF-16, then the characters.
namespace {

constexpr size_t HeaderBytes = 4;
constexpr std::uint8_t WideFlag = 1, PooledFlag = 2;

struct Layout {
    int count = 0;
    bool wide = false;
    int offWidth = 2;
    size_t charsAt() const
    {
        const size_t at = HeaderBytes + size_t(count) * size_t(offWidth);
        return wide ? (at + 1) & ~size_t(1) : at;
    }
};

Layout layoutOf(const std::uint8_t* b)
{
    Layout l;
    std::uint16_t n = 0;
    std::memcpy(&n, b, 2);
    l.count = n;
    l.wide = (b[2] & WideFlag) != 0;
    l.offWidth = b[3];
    return l;
}

size_t endOf(const std::uint8_t* b, const Layout& l, int c)
{
    const std::uint8_t* p = b + HeaderBytes + size_t(c) * size_t(l.offWidth);
    if (l.offWidth == 1)
        return *p;
    if (l.offWidth == 2) {
        std::uint16_t v = 0;
        std::memcpy(&v, p, 2);
        return v;
    }
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

void setEnd(std::uint8_t* b, const Layout& l, int c, size_t end)
{
    std::uint8_t* p = b + HeaderBytes + size_t(c) * size_t(l.offWidth);
    if (l.offWidth == 1) {
        *p = std::uint8_t(end);
    } else if (l.offWidth == 2) {
        const std::uint16_t v = std::uint16_t(end);
        std::memcpy(p, &v, 2);
    } else {
        const std::uint32_t v = std::uint32_t(end);
        std::memcpy(p, &v, 4);
    }
}

// UTF-16 characters known to be Latin-1 narrowed to bytes; sixteen at a
// time where the processor packs them.
void narrow(char* out, const char16_t* in, size_t n)
{
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < n; ++i)
        out[i] = char(in[i]);
}

bool needsWide(const RowText& t) { return t.isWide() && !QtPrivate::isLatin1(t.utf16()); }

// A block holding the texts, or none when all are empty. The texts may lie
// in the block being replaced: it is let go only afterwards.
std::uint8_t* build(std::span<const RowText> texts, RowPool* pool = nullptr)
{
    while (!texts.empty() && texts.back().isEmpty())
        texts = texts.first(texts.size() - 1); // trailing empty texts need no room
    if (texts.empty())
        return nullptr;
    if (texts.size() > 0xffff)
        texts = texts.first(0xffff);
    size_t total = 0;
    bool wide = false;
    for (const RowText& t : texts) {
        total += size_t(t.size());
        wide = wide || needsWide(t);
    }
    Layout l;
    l.count = int(texts.size());
    l.wide = wide;
    l.offWidth = total <= 0xff ? 1 : total <= 0xffff ? 2 : 4;
    const size_t bytes = l.charsAt() + total * (wide ? 2 : 1);
    auto* b = static_cast<std::uint8_t*>(pool ? pool->take(bytes) : std::malloc(bytes));
    Q_CHECK_PTR(b);
    const std::uint16_t count = std::uint16_t(l.count);
    std::memcpy(b, &count, 2);
    b[2] = std::uint8_t((wide ? WideFlag : 0) | (pool ? PooledFlag : 0));
    b[3] = std::uint8_t(l.offWidth);
    std::uint8_t* chars = b + l.charsAt();
    size_t at = 0;
    for (int c = 0; c < l.count; ++c) {
        const RowText& t = texts[size_t(c)];
        const size_t len = size_t(t.size());
        if (wide) {
            auto* out = reinterpret_cast<char16_t*>(chars) + at;
            if (t.isWide())
                std::memcpy(out, t.utf16().utf16(), len * 2);
            else
                for (size_t i = 0; i < len; ++i)
                    out[i] = char16_t(static_cast<unsigned char>(t.latin1().data()[i]));
        } else {
            auto* out = reinterpret_cast<char*>(chars) + at;
            if (t.isWide())
                narrow(out, t.utf16().utf16(), len);
            else
                std::memcpy(out, t.latin1().data(), len);
        }
        at += len;
        setEnd(b, l, c, at);
    }
    return b;
}

} // namespace

// ---- RowText -------------------------------------------------------------------

QString RowText::toString() const
{
    if (m_n == 0)
        return {};
    return m_wide ? utf16().toString() : QString(latin1());
}

bool RowText::startsWith(QStringView prefix, Qt::CaseSensitivity cs) const
{
    return m_wide ? utf16().startsWith(prefix, cs) : latin1().startsWith(prefix, cs);
}

int RowText::compare(QStringView other, Qt::CaseSensitivity cs) const
{
    return m_wide ? utf16().compare(other, cs) : latin1().compare(other, cs);
}

int RowText::compare(const RowText& other, Qt::CaseSensitivity cs) const
{
    if (other.m_wide)
        return compare(other.utf16(), cs);
    if (m_wide)
        return utf16().compare(other.latin1(), cs);
    return latin1().compare(other.latin1(), cs);
}

// ---- RowTexts ------------------------------------------------------------------

// ---- RowPool -------------------------------------------------------------------

void* RowPool::take(size_t bytes)
{
    bytes = (bytes + 1) & ~size_t(1); // UTF-16 texts need an even address
    if (m_chunks.empty() || m_used + bytes > m_size) {
        // Chunks of 256 KiB; a larger block gets a chunk of its own size.
        m_size = std::max<size_t>(bytes, 256 * 1024);
        m_chunks.emplace_back(new std::uint8_t[m_size]);
        m_total += m_size;
        m_used = 0;
    }
    void* p = m_chunks.back().get() + m_used;
    m_used += bytes;
    return p;
}

void RowPool::release()
{
    m_chunks.clear();
    m_used = m_size = m_total = 0;
}

void RowTexts::Free::operator()(void* p) const
{
    if (!(static_cast<const std::uint8_t*>(p)[2] & PooledFlag))
        std::free(p);
}

bool RowTexts::pooled() const { return m_block && (m_block[2] & PooledFlag); }

RowTexts::RowTexts(const RowTexts& other) { *this = other; }

RowTexts& RowTexts::operator=(const RowTexts& other)
{
    if (this == &other)
        return *this;
    if (!other.m_block) {
        m_block.reset();
        return *this;
    }
    const size_t n = other.bytes();
    auto* b = static_cast<std::uint8_t*>(std::malloc(n));
    Q_CHECK_PTR(b);
    std::memcpy(b, other.m_block.get(), n);
    b[2] &= std::uint8_t(~PooledFlag); // a copy is a block of its own
    m_block.reset(b);
    return *this;
}

RowTexts::RowTexts(std::span<const RowText> texts, RowPool* pool) : m_block(build(texts, pool)) {}

void RowTexts::assign(const QString* cells, int n, RowPool* pool)
{
    // The views of a row's texts: on the stack for any usual row, as a
    // year's list makes a row at a time.
    constexpr int kOnStack = 48;
    RowText onStack[kOnStack];
    std::vector<RowText> onHeap;
    RowText* texts = onStack;
    n = qMax(n, 0);
    if (n > kOnStack) {
        onHeap.resize(size_t(n));
        texts = onHeap.data();
    }
    for (int c = 0; c < n; ++c)
        texts[c] = RowText(reinterpret_cast<const char16_t*>(cells[c].utf16()), cells[c].size());
    m_block.reset(build({texts, size_t(n)}, pool));
}

int RowTexts::count() const { return m_block ? layoutOf(m_block.get()).count : 0; }

RowText RowTexts::at(int c) const
{
    if (!m_block || c < 0)
        return {};
    const std::uint8_t* b = m_block.get();
    const Layout l = layoutOf(b);
    if (c >= l.count)
        return {};
    const size_t begin = c == 0 ? 0 : endOf(b, l, c - 1);
    const size_t end = endOf(b, l, c);
    const std::uint8_t* chars = b + l.charsAt();
    if (l.wide)
        return RowText(reinterpret_cast<const char16_t*>(chars) + begin, qsizetype(end - begin));
    return RowText(reinterpret_cast<const char*>(chars) + begin, qsizetype(end - begin));
}

void RowTexts::set(int c, const QString& t)
{
    if (c < 0)
        return;
    const int n = qMax(count(), c + 1);
    std::vector<RowText> texts;
    texts.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        texts.push_back(i == c ? RowText(reinterpret_cast<const char16_t*>(t.utf16()), t.size()) : at(i));
    m_block.reset(build(texts));
}

void RowTexts::resize(int n)
{
    if (n >= count())
        return; // the missing texts read as empty already
    std::vector<RowText> texts;
    for (int i = 0; i < n; ++i)
        texts.push_back(at(i));
    m_block.reset(build(texts));
}

QStringList RowTexts::toList(int n) const
{
    QStringList out;
    out.reserve(n);
    for (int c = 0; c < n; ++c)
        out << text(c);
    return out;
}

size_t RowTexts::bytes() const
{
    if (!m_block)
        return 0;
    const Layout l = layoutOf(m_block.get());
    return l.charsAt() + endOf(m_block.get(), l, l.count - 1) * (l.wide ? 2 : 1);
}
