/*
 * Starts loadNamesFile on a thread of its own at construction; take() blocks until it finishes.
 */
#include "name_draw/names_load.h"

#include "name_draw/names_file.h"

namespace name_draw {

NamesLoad::NamesLoad(const QString &path)
    : m_path(path), m_entries(std::async(std::launch::async, loadNamesFile, path))
{
}

LoadedNames NamesLoad::take()
{
    return m_entries.get();
}

} // namespace name_draw
