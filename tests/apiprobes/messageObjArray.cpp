// MMessage::MObjArray, from 2009 on.
#include <MMessage.h>
MMessage::MObjArray probe = nullptr;
