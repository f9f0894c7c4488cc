// symb-pending: TEMPORARY stand-ins for operations that declarations call
// before their own area implements them; each one goes away when its area
// does. (None are left at present.)
