#pragma once

// Every window test starts as at the first start: no settings, no default list, and the
// application object's options read again from the empty settings.
void ForgetUserState();
