#pragma once
// A dictionary that files as two parallel lists, "m_keys" and "m_values": element i of both is one
// entry. Insertion order is kept, and is the order of the lists.
#include <algorithm>
#include <functional>
#include <vector>

#include <tsl/ordered_map.h>

namespace bg {

template <typename K, typename V, typename Hash = std::hash<K>, typename KeyEqual = std::equal_to<K>>
class SerializableDictionary : public tsl::ordered_map<K, V, Hash, KeyEqual> {
public:
    using Base = tsl::ordered_map<K, V, Hash, KeyEqual>;
    using Base::Base;

    // The file form; a copy of the entries refreshed before each write, so writing stays const.
    mutable std::vector<K> m_keys;
    mutable std::vector<V> m_values;

    void OnBeforeSerialize() const {
        m_keys.clear();
        m_values.clear();
        m_keys.reserve(this->size());
        m_values.reserve(this->size());
        for (const auto& [key, value] : *this) {
            m_keys.push_back(key);
            m_values.push_back(value);
        }
    }

    // Rebuilds the entries from the lists; surplus elements of the longer list are ignored. A key
    // that repeats makes the lists unreadable: false, and the dictionary is left empty.
    bool OnAfterDeserialize() {
        this->clear();
        const size_t count = std::min(m_keys.size(), m_values.size());
        this->reserve(count);
        for (size_t i = 0; i < count; ++i) {
            if (!this->emplace(m_keys[i], m_values[i]).second) {
                this->clear();
                return false;
            }
        }
        return true;
    }
};

}  // namespace bg
