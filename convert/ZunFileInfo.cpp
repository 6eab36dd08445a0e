/*
 * Generates the method bodies of the stream info object arrays.
 */
#include "convert/ZunFileInfo.h"

#include <wx/arrimpl.cpp>

WX_DEFINE_OBJARRAY(VideoStreamInfoArray);
WX_DEFINE_OBJARRAY(AudioStreamInfoArray);
WX_DEFINE_OBJARRAY(DataStreamInfoArray);
