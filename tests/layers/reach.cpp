// Includes one header of a layer, as named by the build; compiled only by the
// layering tests, to show which headers a library's users can reach.
#include REACHED_HEADER

int reachedHeaderCompiles()
{
    return 0;
}
