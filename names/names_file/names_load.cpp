#include "names/names_file/names_load.h"

#include "names/names_file/names_file.h"

namespace names {

NamesLoad::NamesLoad(const QString &path)
    : m_path(path), m_entries(std::async(std::launch::async, loadNamesFile, path))
{
}

LoadedNames NamesLoad::take()
{
    return m_entries.get();
}

} // namespace names
