import { APP_INITIALIZER, enableProdMode, inject } from '@angular/core';
import { bootstrapApplication } from '@angular/platform-browser';
import { provideAnimations } from '@angular/platform-browser/animations';
import { provideRouter } from '@angular/router';
import { ConfirmationService, MessageService } from 'primeng/api';

import { PortalRoot } from './app/portal-root';
import { routes } from './app/routes';
import { EventLog } from './app/shared/event-log';

// The portal runs as a production build.
enableProdMode();

bootstrapApplication(PortalRoot, {
  providers: [
    provideRouter(routes),
    provideAnimations(),
    MessageService,
    ConfirmationService,
    { provide: APP_INITIALIZER, multi: true, useFactory: () => { const log = inject(EventLog); return () => log.listen(); } },
  ],
}).catch((error) => console.error(error));
