// The two campaign lists (the popup after a level and the menu's icon) with
// their pictures, and the pictures the server serves, with an upload.

import { admin } from './api.js';
import { el, clear, byId, safeLink } from './dom.js';
import { context, loadPictures, pictureAddress } from './state.js';
import { servedPicture } from './checks.js';

function text(value) {
  return typeof value === 'string' ? value : value === undefined || value === null ? '' : JSON.stringify(value);
}

// A picture of this server, by whichever of its addresses the record gives
// (a bare name too); another web address as it is.
function picture(address, alt) {
  const served = servedPicture(text(address), context.pictures || []);
  const link = served ? pictureAddress(served) : safeLink(text(address));
  return link ? el('img', { src: link, alt }) : el('div', { class: 'no-picture', text: 'no picture' });
}

function campaignCard(record, current) {
  const name = text(record && record.campaign_name);
  const store = safeLink(text(record && record.store_url));
  const card = el('article', { class: 'card campaign' + (name === current ? ' current' : ''), 'data-campaign': name },
    picture(record && record.promoImage_url, name),
    el('h4', { text: name || '(no name)' }, name === current ? el('span', { class: 'badge', text: 'current' }) : null),
    record && 'buttonText' in record ? el('p', { class: 'button-text', text: 'Button: ' + text(record.buttonText) }) : null,
    store ? el('a', { href: store, target: '_blank', rel: 'noopener noreferrer', text: text(record.store_url) })
      : el('p', { class: 'error', text: 'store address: ' + text(record && record.store_url) }));
  return card;
}

function fillList(box, records, current) {
  clear(box);
  if (!records.length) box.append(el('p', { class: 'hint', text: 'No campaigns.' }));
  for (const record of records) box.append(campaignCard(record, current));
}

function fillPictures() {
  const box = clear(byId('pictures'));
  for (const name of context.pictures || []) {
    box.append(el('article', { class: 'card picture', 'data-picture': name },
      el('img', { src: pictureAddress(name), alt: name }), el('code', { text: name })));
  }
  if (!box.firstChild) box.append(el('p', { class: 'hint', text: 'No pictures yet.' }));
}

async function upload(form) {
  const status = byId('picture-status');
  const file = form.elements.file.files[0];
  const name = form.elements.name.value.trim();
  if (!file || !name) return;
  await admin('PUT', `/admin/pictures/${encodeURIComponent(name)}`, file, file.type || 'application/octet-stream');
  status.textContent = `Uploaded ${name}.`;
  await loadPictures();
  fillPictures();
}

export function setUpCampaigns() {
  const form = byId('picture-form');
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    upload(form).catch((e) => { byId('picture-status').textContent = e.message; });
  });
}

export async function showCampaigns() {
  const [answer] = await Promise.all([admin('GET', '/admin/campaigns'), loadPictures()]);
  const list = (member) => (answer && Array.isArray(answer[member]) ? answer[member] : []);
  fillList(byId('campaigns-popup'), list('popup'), text(answer && answer.current_popup));
  fillList(byId('campaigns-icon'), list('icon'), text(answer && answer.current_icon));
  fillPictures();
}
