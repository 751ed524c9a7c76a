#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace i18n {

// A hash table of 512 chains keyed by exact text. The hash and the chain
// order are fixed because the Languages menu lists the catalogue in walking
// order: chain 0 to 511, and within a chain the newest key first.
template <typename Value> class KeyedTable {
public:
    static constexpr std::size_t ChainCount = 512;

    // h × 65599 + u over the UTF-16 units, wrapping in 32 bits.
    static std::uint32_t hash(std::u16string_view key) {
        std::uint32_t h = 0;
        for (const char16_t unit : key)
            h = h * 65599u + unit;
        return h;
    }
    static std::size_t chainOf(std::u16string_view key) { return hash(key) % ChainCount; }

    // The value under `key`, added with a default value when it is new.
    Value& operator[](const std::u16string& key) {
        auto& chain = chains_[chainOf(key)];
        for (auto& item : chain) {
            if (item.first == key)
                return item.second;
        }
        ++size_;
        return chain.emplace_back(key, Value{}).second;
    }

    const Value* find(std::u16string_view key) const {
        for (const auto& item : chains_[chainOf(key)]) {
            if (item.first == key)
                return &item.second;
        }
        return nullptr;
    }

    std::size_t size() const { return size_; }

    // Visits (key, value) in walking order.
    template <typename Visit> void walk(Visit&& visit) const {
        for (const auto& chain : chains_) {
            for (auto item = chain.rbegin(); item != chain.rend(); ++item)
                visit(item->first, item->second);
        }
    }

private:
    // Each chain keeps its oldest key first; walking reads it backwards.
    std::array<std::vector<std::pair<std::u16string, Value>>, ChainCount> chains_;
    std::size_t size_ = 0;
};

} // namespace i18n
