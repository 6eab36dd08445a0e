/*
 * Defines the single shared skin manager; its library path starts empty.
 */
#include "app/CSkinMgr.h"

CSkinMgr g_skinMgr;
