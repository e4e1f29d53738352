// Whether an award fits in the player's bag before it is granted: the same stacking plan that
// Mod_Item::AddUserItem applies, asked without changing anything. Screens ask it before claiming.
#pragma once

// True when n units of the item would be accepted now: currencies and mask-list items always are;
// bag items when their stacks and the free places hold them; unknown items never.
bool bagCanTake(int itemId, int n);
