// STUB
#include "platform/prefs.h"
namespace aha {
// Keeps values in memory only: Open notes the folder without reading it, and Save just clears the
// dirty flag that setters and deletes raise, even when nothing changed.
Prefs::Prefs() {}
Prefs::~Prefs() {}
void Prefs::Open(const std::string& d) { dir_ = d; }
bool Prefs::HasKey(const std::string& k) const { return values_.count(k) > 0; }
// The stored type must match: after SetString("n", "5"), GetInt("n", 7) gives 7, as for a missing
// key. The lookup uses find so that reading adds no entry.
int Prefs::GetInt(const std::string& k, int def) const { auto it = values_.find(k); return it != values_.end() && std::holds_alternative<int32_t>(it->second) ? std::get<int32_t>(it->second) : def; }
std::string Prefs::GetString(const std::string& k, const std::string& def) const { auto it = values_.find(k); return it != values_.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second) : def; }
void Prefs::SetInt(const std::string& k, int v) { values_[k] = v; dirty_ = true; }
void Prefs::SetString(const std::string& k, const std::string& v) { values_[k] = v; dirty_ = true; }
void Prefs::DeleteKey(const std::string& k) { values_.erase(k); dirty_ = true; }
void Prefs::DeleteAll() { values_.clear(); dirty_ = true; }
void Prefs::Save() { dirty_ = false; }
void Prefs::FlushIfDirty() { if (dirty_) Save(); }
}  // namespace aha
