// Shows the problems of a value beside its editor: the console's own checks
// and the server's refusals alike, each with the member or path it names.

import { el, clear } from './dom.js';

export function showProblems(list, problems) {
  clear(list);
  for (const p of problems) {
    const item = el('li', { class: p.warning ? 'warning' : 'problem' });
    if (p.field) item.append(el('code', { class: 'field', text: p.field }), ' ');
    item.append(el('span', { text: p.message }));
    list.append(item);
  }
  list.hidden = problems.length === 0;
}
