// Not built: the include check must find the two includes below.
#include <string>

#include <QString>
#include <vector>
#  include <sys/stat.h>
