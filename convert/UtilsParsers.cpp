// Placeholder: the duration and frame-size parsers of the option builder land with the profiles.
#include "app/Utils.h"

int64_t Utils::parse_date(const char*, int) { return 0; }
int Utils::parse_image_size(int*, int*, const char*) { return -1; }
