/*
 * Generates the member functions of the three stream-record arrays; the macros need the complete
 * record types and arrimpl.cpp before them.
 */
#include "convert/probe/ZunFileInfo.h"

#include <wx/arrimpl.cpp>

WX_DEFINE_OBJARRAY(VideoStreamInfoObjArray);
WX_DEFINE_OBJARRAY(AudioStreamInfoObjArray);
WX_DEFINE_OBJARRAY(DataStreamInfoObjArray);
